#pragma once
// JSON arrays through the type registry's codecs, which read and write plain values and
// registered records by field name. An array travels inside a wrapper object, {"array": [...]}:
//
//   std::vector<int> v = JsonHelper::getJsonArray<int>("[1,2,3]");
//   std::string text = JsonHelper::arrayToJson(v);     // {"array":[1,2,3]}
//
// Unknown keys of records are ignored. Text that is not an array of T (nested too deep
// included) gives an error line and an empty array.
#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/reflect/json_text.hpp"
#include "engine/reflect/type_builder.hpp"
#include "framework/core/type_names.hpp"

namespace Tessel {

class JsonHelper {
 public:
  template <class T>
  struct Wrapper {
    std::vector<T> array;
  };

  template <class T>
  static std::vector<T> getJsonArray(const std::string& json) {
    Wrapper<T> wrapper;
    try {
      engine::JsonReadContext ctx;
      ctx.file = "JSON array";
      ctx.allowUnknownFields = true;
      WrapperType<T>().ReadJson(&wrapper, engine::ParseJson("{ \"array\": " + json + "}", ctx.file), ctx);
      ctx.RunDeferred();
      return std::move(wrapper.array);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("JsonHelper: cannot read an array of ") + FullTypeName(typeid(T)) + ": " + e.what());
      return {};
    }
  }

  template <class T>
  static std::string arrayToJson(const std::vector<T>& array) {
    Wrapper<T> wrapper{array};
    engine::Json out;
    engine::JsonWriteContext ctx;
    WrapperType<T>().WriteJson(&wrapper, out, ctx);
    // Text for the caller, not a file: bytes that are not UTF-8 are replaced rather than thrown.
    return engine::DumpJsonLenient(out);
  }

 private:
  // Registered on first use, one wrapper class per element type.
  template <class T>
  static const engine::TypeInfo& WrapperType() {
    static const engine::TypeInfo* info = engine::RegisterType<Wrapper<T>>(
        WrapperName(FullTypeName(typeid(T))).c_str(),
        [](engine::TypeBuilder<Wrapper<T>>& t) { t.Field("array", &Wrapper<T>::array); });
    return *info;
  }
  static std::string WrapperName(const std::string& elementName);
};

}  // namespace Tessel
