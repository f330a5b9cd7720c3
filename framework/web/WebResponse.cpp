/*
 * A failure recorded by Fail overrides the transfer's own outcome, so result and error switch
 * together to the recorded pair.
 */
#include "framework/web/WebResponse.h"

namespace QV {

WebRequest::Result WebResponse::result() const { return failure_ ? *failure_ : request_.result(); }

const std::string& WebResponse::error() const { return failure_ ? failureError_ : request_.error(); }

void WebResponse::Fail(WebRequest::Result failure, std::string error) {
  failure_ = failure;
  failureError_ = std::move(error);
}

}  // namespace QV
