#pragma once

#include <string>
#include <string_view>

#include "table/gbk.h"

// The text files of form I202: their layouts, and the codes in which they differ from our tables.

namespace vemo {

constexpr char kDataItem[] = "1-定报表原始数据";
constexpr char kSummaryItem[] = "2-定报表上报结果";

/// Its fields are the values of a line of ld1sYYMM.txt.
constexpr std::string_view kDataTemplate = "zh/zh1sa";
/// The work table in that layout.
constexpr std::string_view kDataStaging = "zh/zh1s";

/// A line of ld1jYYMM.txt as we write it, and as the online systems do.
std::string own_summary_line();
std::string outside_summary_line();
/// A line of vemo30d.txt, the unified platform's query download.
std::string query_line();

// Each of these leaves a value that it does not know as it is.

GbkView outside_category(GbkView a3);
GbkView own_category(GbkView a3);
/// "07" for " 7" or "7", if the row lies between `lowest` and 9.
Gbk outside_row(GbkView row, char lowest);
/// " 7" for "07", if the row lies between `lowest` and 9.
Gbk own_row(GbkView row, char lowest);

constexpr char kFirstRow = '1';
constexpr char kFirstIndustryRow = '7';

/// The row " 7" to "26" of the section to which an industry code belongs; blank if there is none.
GbkView industry_row(GbkView b07);

}  // namespace vemo
