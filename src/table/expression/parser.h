#pragma once

#include "table/expression/term.h"

namespace vemo {

/// `text` as a term over the records of `schema`, of whatever type it has.
Term parse_expression(GbkView text, const Schema& schema, TextComparison comparison);

}  // namespace vemo
