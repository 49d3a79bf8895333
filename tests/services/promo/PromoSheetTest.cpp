// The promotion sheet as text: RFC 4180 cells, and the rows that make it into the catalogue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/promo/PromoCsv.h"
#include "services/promo/PromoSheet.h"

namespace zx {
namespace {

// Checks the path from sheet text to catalogue in two stages: ParseCsv turns text into rows of
// cells, and PromoSheet::ReadCatalogue turns rows into games, dropping the unsound ones. The
// parser is tested alone with exact tables, while the catalogue tests build their text from the
// header and GameRow and run it through both stages. The package and address helpers are checked
// directly at the end. No state is shared between the tests.
const std::string kAppLink = "https://play.google.com/store/apps/details?id=";
// A full row has these ten columns, and GameRow must write its cells in the same order.
const std::string kHeader = "Name,Link,Icon,Enabled,Full,FullIcon,TimeSmall,TimeFull,VideoSmall,VideoFull\n";

// The Full cell and both video cells stay empty. Nothing is quoted, so an argument holding a
// comma, a quote or a line break would shift the cells.
std::string GameRow(const std::string& name, const std::string& package, const std::string& enabled = "TRUE",
                    const std::string& icon = "https://cdn.test/icon", const std::string& fullIcon = "",
                    const std::string& timeSmall = "3", const std::string& timeFull = "4") {
    return name + "," + kAppLink + package + "," + icon + "," + enabled + ",," + fullIcon + "," + timeSmall +
           "," + timeFull + ",,\n";
}

std::vector<std::string> Names(const std::vector<PromoGame>& games) {
    std::vector<std::string> names;
    for (const auto& game : games) {
        names.push_back(game.GameName);
    }
    return names;
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct CsvCase {
    const char* name;
    std::string text;
    CsvTable expected;
};

// The suite name belongs to the parameterized cases. GoogleTest does not let a plain TEST share
// it, which is why the limits below have a suite of their own.
class PromoCsv : public ::testing::TestWithParam<CsvCase> {};

TEST_P(PromoCsv, SplitsCellsAndRows) {
    EXPECT_EQ(ParseCsv(GetParam().text), GetParam().expected);
}

// A broken row must cost only itself, and where parsing resumes depends on the fault. With a quote
// that never closes, the row ends at its first line break, so "still,c" survives as the next row.
// With text after a closing quote, the quoted line break still belongs to the cell, so the whole
// of "two\nlines"junk,b goes and reading resumes at c, not at lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, PromoCsv,
    ::testing::Values(
        CsvCase{"PlainCellsAndLineEnds", "a,b\r\nc,d\n", {{"a", "b"}, {"c", "d"}}},
        CsvCase{"QuotedCellKeepsItsComma", "\"Maze Fox, Deluxe\",x\n", {{"Maze Fox, Deluxe", "x"}}},
        CsvCase{"DoubledQuoteIsOneQuote", "\"say \"\"hi\"\"\",y", {{"say \"hi\"", "y"}}},
        CsvCase{"QuotedLineBreakStaysInTheCell", "\"two\nlines\",z\nnext\n", {{"two\nlines", "z"}, {"next"}}},
        CsvCase{"EmptyCellsAreKept", "a,,\n,b\n", {{"a", "", ""}, {"", "b"}}},
        CsvCase{"LastLineWithoutLineEnd", "a\nb", {{"a"}, {"b"}}},
        CsvCase{"UnclosedQuoteCostsItsRowOnly", "a,b\n\"open,cell\nstill,c", {{"a", "b"}, {"still", "c"}}},
        CsvCase{"QuoteInsideAPlainCellIsAQuote",
                "Tank 5\" Edition,x\nnext,y\n",
                {{"Tank 5\" Edition", "x"}, {"next", "y"}}},
        CsvCase{"TextAfterAClosingQuoteCostsItsRowOnly", "a\n\"two\nlines\"junk,b\nc\n", {{"a"}, {"c"}}},
        CsvCase{"ClosingQuoteBeforeALineEnd", "\"x\"\r\ny\n", {{"x"}, {"y"}}},
        CsvCase{"NothingAtAll", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PromoCsvLimits, RowsAndCellsAreBounded) {
    std::string manyRows;
    for (int i = 0; i < 50; ++i) {
        manyRows += "a,b,c,d\n";
    }
    // The limits are rows first, then cells per row. Anything beyond them is cut off and the rest
    // is kept: 50 rows of four cells become 10 rows of three.
    CsvTable table = ParseCsv(manyRows, {10, 3});
    ASSERT_EQ(table.size(), 10u);
    EXPECT_EQ(table[0], (CsvRow{"a", "b", "c"}));
}

TEST(PromoCatalogue, KeepsEnabledRowsInSheetOrderAndStopsAtTheFirstEmptyName) {
    // Beta is dropped for its false cell, and Gamma shows that the case of TRUE does not matter.
    // Delta is enabled and sound, but it comes after the row with an empty name, where reading
    // stops.
    std::string sheet = kHeader + GameRow("Alpha", "com.a", "TRUE") + GameRow("Beta", "com.b", "false") +
                        GameRow("Gamma", "com.g", "True") + ",,,,,,,,,\n" + GameRow("Delta", "com.d");
    EXPECT_EQ(Names(PromoSheet::ReadCatalogue(ParseCsv(sheet), kAppLink)),
              (std::vector<std::string>{"Alpha", "Gamma"}));
}

TEST(PromoCatalogue, HeaderRowIsNeverAGame) {
    // The first row is skipped by position, not by content: this one would pass every check as a
    // game.
    std::string sheet = GameRow("Header", "com.h") + GameRow("Alpha", "com.a");
    EXPECT_EQ(Names(PromoSheet::ReadCatalogue(ParseCsv(sheet), kAppLink)),
              (std::vector<std::string>{"Alpha"}));
}

TEST(PromoCatalogue, IconGetsPngOnlyWhenItHasNone) {
    // The second address has .png in the middle, before its query, so looking only at the end
    // would wrongly add another.
    std::string sheet = kHeader + GameRow("Bare", "com.a", "TRUE", "https://cdn.test/icon") +
                        GameRow("Query", "com.b", "TRUE", "https://cdn.test/icon.png?size=2");
    auto games = PromoSheet::ReadCatalogue(ParseCsv(sheet), kAppLink);
    // This has to be an ASSERT, because the lines below index into the list.
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].IconLink, "https://cdn.test/icon.png");
    EXPECT_EQ(games[1].IconLink, "https://cdn.test/icon.png?size=2");
}

struct RowCase {
    const char* name;
    std::string row;
    bool kept;
};

class PromoCatalogueRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(PromoCatalogueRow, IsKeptOnlyWhenEveryCheckedCellIsSound) {
    // The header goes in front because the first row is always skipped; without it even the sound
    // row would count as zero games.
    auto games = PromoSheet::ReadCatalogue(ParseCsv(kHeader + GetParam().row), kAppLink);
    EXPECT_EQ(games.size(), GetParam().kept ? 1u : 0u);
}

// ShortRow has seven cells instead of ten. "3s" fails because the whole cell must be a number, not
// just its start. The address from another store does not begin with kAppLink, so it comes back
// whole as the package and fails on characters no package id may hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, PromoCatalogueRow,
    ::testing::Values(RowCase{"SoundRow", GameRow("A", "com.ok.game_1"), true},
                      RowCase{"ShortRow", "A," + kAppLink + "com.a,icon,TRUE,,,3\n", false},
                      RowCase{"TimeNotANumber", GameRow("A", "com.a", "TRUE", "i", "", "soon"), false},
                      RowCase{"TimeWithTrailingText", GameRow("A", "com.a", "TRUE", "i", "", "3s"), false},
                      RowCase{"PackageClimbsOutOfTheFolder", GameRow("A", "../../evil"), false},
                      RowCase{"PackageWithSlash", GameRow("A", "com.a/b"), false},
                      RowCase{"PackageOnlyDots", GameRow("A", ".."), false},
                      RowCase{"PackageFromAnotherStore", "A,https://other.test/app?id=x,i,TRUE,,,3,4,,\n",
                              false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PromoCatalogue, ChangeTimesAreClampedSoAZeroCannotChangeEveryFrame) {
    // A number out of range is pulled to the nearest limit and the row is kept, unlike a cell that
    // is no number. Here 0 and -5 both become the minimum, 100000 becomes the maximum, and 2.5
    // lies between them and passes unchanged.
    std::string sheet = kHeader + GameRow("Zero", "com.z", "TRUE", "i", "", "0", "-5") +
                        GameRow("Huge", "com.h", "TRUE", "i", "", "100000", "2.5");
    auto games = PromoSheet::ReadCatalogue(ParseCsv(sheet), kAppLink);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].TimeChangeSmall, PromoSheet::kMinChangeSeconds);
    EXPECT_EQ(games[0].TimeChangeFull, PromoSheet::kMinChangeSeconds);
    EXPECT_EQ(games[1].TimeChangeSmall, PromoSheet::kMaxChangeSeconds);
    EXPECT_FLOAT_EQ(games[1].TimeChangeFull, 2.5f);
}

TEST(PromoPackage, StoreAddressGivesItsPackageAndABareIdComesBack) {
    EXPECT_EQ(PromoSheet::GetPackage(kAppLink + "com.x.y", kAppLink), "com.x.y");
    EXPECT_EQ(PromoSheet::GetPackage("com.x.y", kAppLink), "com.x.y");
    // An address with another prefix is returned whole, not as an empty string, so callers still
    // have to check the result before using it as a package id.
    EXPECT_EQ(PromoSheet::GetPackage("https://other.test/?id=q", kAppLink), "https://other.test/?id=q");
}

TEST(PromoSheetAddress, SendsTheQueryAsTheServiceExpects) {
    // A bare host gets https in front, while one that already names its scheme keeps it, which
    // lets a local http server stand in. Only the key parameter carries the sheet's key; the id
    // parameter is the fixed text KEY.
    EXPECT_EQ(PromoSheet::SheetAddress("docs.google.com", "KEY1", "7"),
              "https://docs.google.com/spreadsheet/ccc?key=KEY1&usp=sharing&output=csv&id=KEY&gid=7");
    EXPECT_EQ(PromoSheet::SheetAddress("http://127.0.0.1:9", "k", "0"),
              "http://127.0.0.1:9/spreadsheet/ccc?key=k&usp=sharing&output=csv&id=KEY&gid=0");
}

}  // namespace
}  // namespace zx
