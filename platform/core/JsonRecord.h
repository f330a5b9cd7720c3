#pragma once
// JsonRecord: plain records to and from compact JSON through the class registry.
// Fields are written in declaration order, lists as arrays, nested records as
// objects: a record registered with FIELD(Level), FIELD(warriors), FIELD(gold)
// is written {"Level":1,"warriors":[{"id":1,"count":5}],"gold":100}.
// Reading ignores keys the record does not have and keeps defaults for keys
// the text lacks; a value beyond its field's range (a float past 3.4e38, an
// integer past the field's type) leaves that field as it was with one console
// error each; a text that does not fit otherwise leaves the record untouched.
// Writing never produces what reading refuses: infinities are written as the
// largest finite value and NaN as 0.

#include <string>
#include <string_view>

#include "platform/core/ClassRegistry.h"

class JsonRecord {
 public:
  template <class T>
  static std::string ToJson(const T& record) {
    WriteContext ctx;
    Json out;
    FieldCodec<T>::Write(record, out, ctx);
    return out.dump();
  }

  // Overwrites record from text; false (and a console error) when the text is
  // not JSON or a value has the wrong type.
  template <class T>
  static bool FromJsonOverwrite(std::string_view text, T& record) {
    T copy = record;
    bool ok = Read(text, [&copy](const Json& json, ReadContext& ctx) { FieldCodec<T>::Read(copy, json, ctx); });
    if (ok) record = std::move(copy);
    return ok;
  }

  // A new record from text; a default record after an error.
  template <class T>
  static T FromJson(std::string_view text) {
    T record{};
    FromJsonOverwrite(text, record);
    return record;
  }

 private:
  static bool Read(std::string_view text, const std::function<void(const Json&, ReadContext&)>& read);
};
