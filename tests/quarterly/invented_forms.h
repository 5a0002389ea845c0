#pragma once

#include <string>

#include "support/office.h"

namespace vemo {

/// The code-table record of a basic form: an enterprise in manufacturing, changed by `values`.
inline Values basic_form(const std::string& a1, Values values = {}) {
  values.insert({{"a1", a1}, {"a", "单位" + a1}, {"a0", "1"}, {"a3", "2"}, {"a4", " 9"}});
  return values;
}

/// The code-table record of a composite form that carries these rows.
inline Values composite_form(const std::string& a1, std::initializer_list<int> rows) {
  Values values = {{"a1", a1}, {"a", "系统" + a1}, {"a0", "2"}};
  for (const int row : rows) values["b" + std::to_string(row)] = "1";
  return values;
}

inline Values data_record(const std::string& a1, const std::string& a5, Values values = {}) {
  values.insert({{"a1", a1}, {"a5", a5}, {"a", "数据" + a1}});
  return values;
}

/// Balanced figures of a unit whose staff are all on post.
inline Values on_post(const std::string& persons, const std::string& wages) {
  return {{"d1", persons}, {"d3", persons}, {"d8", persons},
          {"d9", persons}, {"d14", wages},  {"d15", wages}};
}

}  // namespace vemo
