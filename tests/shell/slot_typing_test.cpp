#include <set>

#include "common/unit_table.h"
#include "support/working_office.h"

namespace vemo {
namespace {

// The fields in which the office writes Chinese: names, addresses and persons. Every other slot
// of a record screen holds a code, a number, a date or a telephone.
const std::set<std::string, std::less<>> kWords = {
    "b02", "b076", "addr", "b606", "b033", "dwfzr", "fr", "name", "dwfzr1", "fr1", "name1", "w50",
};

TEST(SlotTyping, OnEveryRecordScreenOnlyNamesAddressesAndPersonsTakeWords) {
  for (const char* screen : {"m10", "m11", "m11y", "m111", "d10", "d11", "ld11"}) {
    SCOPED_TRACE(screen);
    Office office;
    office.add(kAnnualUnits, {unit("A00000001")});
    if (screen != std::string_view("ld11")) office.ui.type({"A00000001"});
    EXPECT_TRUE(run_by_name(office.context, screen));
    office.ui.drop_script();

    EXPECT_GT(office.ui.slots_put.size(), 5U);
    for (const auto& [name, slot] : office.ui.slots_put) {
      EXPECT_EQ(slot.takes_words(), kWords.contains(name)) << name;
    }
  }
}

}  // namespace
}  // namespace vemo
