#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/inspector/canvas_options.h"
#include "base/typed_number.h"

using namespace tavorline;

TEST(TypedNumber, ReadsOneFiniteNumberWithTheFieldsUnit) {
    struct Case {
        const char* text;
        const char* unit;
        std::optional<double> read;
    };
    const Case cases[] = {
        {"12", "", 12.0},
        {"  -3.5 ", "", -3.5},
        {"+4", "", 4.0},
        {"1e3", "", 1000.0},
        {"1e39", "", 1e39},  // finite as a double; a float field turns it away
        {"40%", "%", 40.0},
        {"40 %", "%", 40.0},
        {"12.5 px", "px", 12.5},
        {"", "", std::nullopt},
        {"1e", "", std::nullopt},
        {"12abc", "", std::nullopt},
        {"40%", "", std::nullopt},  // a field without a unit takes none
        {"+-1", "", std::nullopt},
        {"nan", "", std::nullopt},
        {"inf", "", std::nullopt},
        {"1e400", "", std::nullopt},
        {"0x10", "", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(read_typed_number(c.text, c.unit), c.read) << '"' << c.text << '"';

    EXPECT_EQ(format_unit("%.0f%%"), "%");
    EXPECT_EQ(format_unit("%.1f px"), "px");
    EXPECT_EQ(format_unit("%d /100s"), "/100s");
    EXPECT_EQ(format_unit("R:%d"), "");
    EXPECT_EQ(format_unit("%.0f pt"), "pt");

    // The Feather field shows a fraction as a percent and reads what it shows.
    for (const char* typed : {"40", "40%", "40 %"}) EXPECT_EQ(percent_parser(typed), 0.4) << typed;
}
