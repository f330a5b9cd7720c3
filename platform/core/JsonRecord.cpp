#include "platform/core/JsonRecord.h"

#include "platform/console/Console.h"

bool JsonRecord::Read(std::string_view text, const std::function<void(const Json&, ReadContext&)>& read) {
  Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    Console::Error("JSON parse error: the text is not valid JSON");
    return false;
  }
  ReadContext ctx;
  ctx.ignoreUnknownFields = true;
  try {
    read(json, ctx);
  } catch (const DataError& error) {
    Console::Error("JSON parse error at " + error.where() + ": " + error.what());
    return false;
  }
  return true;
}
