/*
 * Passes the request's id to the owning utility, and counts the request as over once that utility
 * is gone.
 */
#include "framework/web/WebRequestHandle.h"

#include "framework/web/WebRequestUtility.h"

namespace QV {

void WebRequestHandle::Cancel() const {
  if (WebRequestUtility* owner = owner_.Get()) owner->Cancel(id_);
}

bool WebRequestHandle::keepWaiting() const {
  const WebRequestUtility* owner = owner_.Get();
  return owner && !owner->Delivered(id_);
}

}  // namespace QV
