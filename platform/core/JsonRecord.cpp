/*
 * Parses text without throwing, hands the document to the caller's reader, and reports bad JSON or
 * a std::exception from the reader as a console error and false.
 */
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
  ctx.skipRefusedFields = true;
  try {
    read(json, ctx);
  } catch (const std::exception& error) {
    const auto* dataError = dynamic_cast<const DataError*>(&error);
    Console::Error("JSON parse error at " + (dataError ? dataError->where() : ctx.Where()) + ": " + error.what());
    return false;
  }
  // Refused fields are reported but the result stays true, so FromJsonOverwrite still commits its
  // copy.
  for (const FieldRefused& refused : ctx.refused)
    Console::Error("JSON value refused at " + refused.where() + ": " + refused.what() + "; the field keeps its value");
  return true;
}
