/*
 * Pins down the preference value helpers with case tables. It also checks the page tables against
 * the string table and the setting definitions: every label, entry, title and unit text must
 * exist, paired settings must share a group, and areas must be tall enough for their rows. Every
 * setting outside the Window, File and Privacy groups and three named exceptions must be bound by
 * some row. The counts of pages and output sub-pages are fixed numbers here, so adding one means
 * changing the expectation.
 */
#include "ui/preferences_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/settings_table.h"
#include "ui/preferences_pages.h"

namespace rondix {
namespace {

TEST(PreferencesValuesTest, LeadingIntegerReadsTheNumberAtTheStart) {
  // Each case carries its own input, and the loop prints that text on failure so the broken row is
  // named.
  struct Case {
    std::string_view text;
    int32_t expected;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"42", 42},
      {"  42px", 42},
      {"-7", -7},
      {"+7", 7},
      {"-", 0},
      {"12abc", 12},
      {"1.9", 1},
      {"99999999999", std::numeric_limits<int32_t>::max()},
      {"-99999999999", std::numeric_limits<int32_t>::min()},
  };
  // The last two cases show saturation in both directions rather than wraparound.
  for (const Case& c : cases) EXPECT_EQ(LeadingInteger(c.text), c.expected) << c.text;
}

// Covers gamma parsing from text, formatting and conversion from float, all in hundredths clamped
// to 1..999.
TEST(PreferencesValuesTest, GammaTextRules) {
  struct Case {
    std::string_view text;
    int hundredths;
  } cases[] = {
      {"2.5", 250},
      {"2.2", 220},
      {"0", 1},
      {"abc", 1},
      {"-3", 1},
      {"1", 100},
      {"9.99", 999},
      {"12", 999},
      {"0.004", 1},
      {"1.234", 123},
      {"99999999999999999999", 999},
  };
  for (const Case& c : cases) EXPECT_EQ(GammaHundredthsFromText(c.text), c.hundredths) << c.text;

  EXPECT_EQ(GammaText(250), "2.50");
  EXPECT_EQ(GammaText(1), "0.01");
  EXPECT_EQ(GammaText(100), "1.00");
  EXPECT_EQ(GammaText(999), "9.99");

  EXPECT_EQ(GammaHundredths(2.2f), 220);
  EXPECT_EQ(GammaHundredths(1.0f), 100);
  // Zero lies below the range and clamps to 1, unlike NaN and infinity, which fall back to 100.
  EXPECT_EQ(GammaHundredths(0.0f), 1);
  EXPECT_EQ(GammaHundredths(50.0f), 999);
  EXPECT_EQ(GammaHundredths(std::nanf("")), 100);
  EXPECT_EQ(GammaHundredths(std::numeric_limits<float>::infinity()), 100);
}

// Carriage returns and line feeds vanish inside the text as well. A value holding a section header
// therefore stays on the one line it is written to.
TEST(PreferencesValuesTest, CleanTextKeepsConfigLinesWhole) {
  struct Case {
    std::string_view text;
    std::string_view cleaned;
  } cases[] = {
      {"", ""},
      {"  Hello  ", "Hello"},
      {"a\tb", "ab"},
      {"line one\r\nline two", "line oneline two"},
      {"evil\r\n[General]\r\nLanguage = xx", "evil[General]Language = xx"},
      {"text \n", "text"},
      {" \t ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanText(c.text), c.cleaned) << c.text;
}

TEST(PreferencesValuesTest, ColorLabelsNameKnownColours) {
  // A default string table, whose Preferences texts these expectations take to be the English
  // colour names and "Color".
  const StringTable strings;
  EXPECT_EQ(ColorLabel("FF0000", strings), "Red");
  EXPECT_EQ(ColorLabel("ff8000", strings), "Orange");
  EXPECT_EQ(ColorLabel("C0C0C0", strings), "Silver");
  EXPECT_EQ(ColorLabel("12ab34", strings), "Color #12AB34");
  // The table size is fixed at 19, and the loop checks that each name comes back from its own hex
  // code.
  EXPECT_EQ(NamedColors().size(), 19u);
  for (const NamedColor& named : NamedColors()) {
    EXPECT_EQ(ColorLabel(named.hex, strings), named.name);
  }
  EXPECT_EQ(NormalizedColor("ff8000"), "FF8000");
  EXPECT_EQ(NormalizedColor("12AB3"), "000000");  // wrong length reads as black
  EXPECT_EQ(NormalizedColor("1G2233"), "012233");
}

TEST(PreferencesValuesTest, ListsAndFonts) {
  EXPECT_EQ(ListEntries(" 000000 , FFFFFF"), (std::vector<std::string>{"000000", "FFFFFF"}));
  // An empty list is one empty entry for ListEntries, while FontEntries drops blank names.
  EXPECT_EQ(ListEntries(""), (std::vector<std::string>{""}));
  EXPECT_EQ(FontEntries("Arial, Tahoma ,,Verdana"),
            (std::vector<std::string>{"Arial", "Tahoma", "Verdana"}));
  EXPECT_TRUE(FontEntries(" , ").empty());
  EXPECT_EQ(AppendListEntry("Arial", "Tahoma"), "Arial,Tahoma");
  EXPECT_EQ(AppendListEntry("", "Tahoma"), "Tahoma");
}

// Besides the four listed styles, the cases show that 600 is not bold, that underline or
// strike-out has no position, and that 900 italic counts as italic only.
TEST(PreferencesValuesTest, FontStyleMatching) {
  struct Case {
    int weight;
    bool italic, underline, strikeOut;
    int position;
  } cases[] = {
      {400, false, false, false, 0}, {700, false, false, false, 1}, {400, true, false, false, 2},
      {700, true, false, false, 3},  {600, false, false, false, 0},  // only exactly 700 is bold
      {700, false, true, false, -1}, {400, false, false, true, -1}, {900, true, false, false, 2},
  };
  // The style value goes through FontStylePosition, so each case checks both functions together.
  for (const Case& c : cases) {
    EXPECT_EQ(FontStylePosition(FontStyleValue(c.weight, c.italic, c.underline, c.strikeOut)),
              c.position)
        << c.weight << " " << c.italic << c.underline << c.strikeOut;
  }
}

TEST(PreferencesValuesTest, RefreshRequestAndColorCorrection) {
  EXPECT_EQ(RefreshRequestFor(2, 2, "a", "a"), 0);
  EXPECT_EQ(RefreshRequestFor(2, 1, "a", "a"), 2);
  EXPECT_EQ(RefreshRequestFor(2, 2, "a", "b"), 1);
  EXPECT_EQ(RefreshRequestFor(2, 0, "a", "b"), 1);  // a new theme reloads everything anyway

  EXPECT_FALSE(NeedsColorCorrection(0, 0, 1.0f, 0));
  EXPECT_TRUE(NeedsColorCorrection(5, 0, 1.0f, 0));
  EXPECT_TRUE(NeedsColorCorrection(0, -5, 1.0f, 0));
  // 1.01 differs from 1.0f under the exact comparison.
  EXPECT_TRUE(NeedsColorCorrection(0, 0, 1.01f, 0));
  EXPECT_TRUE(NeedsColorCorrection(0, 0, 1.0f, 1));
}

// Every text the pages show exists in the string table, and every bound key is a setting.
TEST(PreferencesPagesTest, TablesNameRealTextsAndSettings) {
  const StringTable strings;
  // Checks one row: its label in its own text group, each entry in Preferences, and then, for rows
  // bound to a setting, the kind-specific rules.
  auto check = [&](const RowSpec& row) {
    EXPECT_NE(strings.GetText(RowTextGroup(row), row.label), kNoStringError) << row.label;
    for (std::string_view entry : row.entries) {
      EXPECT_NE(strings.GetText("Preferences", entry), kNoStringError)
          << row.label << ": " << entry;
    }
    // Rows without a setting show text only, so only their texts are checked.
    if (row.setting.empty()) return;
    switch (row.kind) {
      case RowKind::Number:
        // A number row's extra text, when set, must exist too.
        if (!row.extra.empty()) {
          EXPECT_NE(strings.GetText("Preferences", row.extra), kNoStringError);
        }
        break;
      case RowKind::NumberAndUnit:
      case RowKind::ColorList:
        // Paired rows bind a second setting, which must live in the same group as the first.
        EXPECT_EQ(row.second.group(), row.setting.group()) << row.label;
        break;
      default: break;
    }
  };
  int pages = 0;
  for (const PageSpec& page : PreferencesPages()) {
    ++pages;
    EXPECT_NE(strings.GetText("Preferences", page.title), kNoStringError) << page.title;
    for (const RowSpec& row : page.rows) check(row);
    // Each area needs 10 plus 30 per row of content height, so four rows need 130.
    for (const AreaSpec& area : page.areas) {
      for (const RowSpec& row : area.rows) check(row);
      // The rows fit the area's content.
      EXPECT_LE(10 + 30 * static_cast<int>(area.rows.size()), area.contentHeight) << area.id;
    }
  }
  // Nine pages; this changes together with the page table.
  EXPECT_EQ(pages, 9);
  for (const SubPageSpec& sub : InputSubPages()) {
    for (const RowSpec& row : sub.rows) check(row);
  }
  // 23 output sub-pages, each also checked for its bit-depth row.
  EXPECT_EQ(OutputSubPages().size(), 23u);
  for (const SubPageSpec& sub : OutputSubPages()) {
    check(sub.bitDepth);
    for (const RowSpec& row : sub.rows) check(row);
  }
  // Every dependency names a steering setting. Unless it switches a sub-page, it names exactly one
  // of a target or an area.
  for (const DependencySpec& dependency : PreferencesDependencies()) {
    EXPECT_FALSE(dependency.steering.empty());
    if (dependency.effect != Effect::SubPage) {
      EXPECT_NE(dependency.target.empty(), dependency.area.empty()) << dependency.area;
    }
  }
}

// Every setting of the pages' groups is bound by some row, except those that are derived or
// belong to other windows.
TEST(PreferencesPagesTest, EveryEditableSettingHasARow) {
  // Collects the settings the rows bind, written as group/key.
  std::vector<std::string> bound;
  auto add = [&](const RowSpec& row) {
    if (row.setting.empty()) return;
    auto name = [](SettingName n) { return std::string(n.group()) + "/" + std::string(n.key()); };
    bound.push_back(name(row.setting));
    // A paired row binds its second setting too, and a font list row binds the fonts setting.
    if (row.kind == RowKind::NumberAndUnit || row.kind == RowKind::ColorList) {
      bound.push_back(name(row.second));
    } else if (row.kind == RowKind::FontList) {
      bound.push_back(name(setting::kFonts));
    }
  };
  for (const PageSpec& page : PreferencesPages()) {
    for (const RowSpec& row : page.rows) add(row);
    for (const AreaSpec& area : page.areas) {
      for (const RowSpec& row : area.rows) add(row);
    }
  }
  for (const SubPageSpec& sub : InputSubPages()) {
    for (const RowSpec& row : sub.rows) add(row);
  }
  for (const SubPageSpec& sub : OutputSubPages()) {
    add(sub.bitDepth);
    for (const RowSpec& row : sub.rows) add(row);
  }
  // Three exceptions, matched by their full group/key name.
  const std::vector<std::string> unbound = {"General/CFG", "General/Update Date",
                                            "Adjustment/Do Image Color Correction"};
  for (const SettingDef& def : SettingDefs()) {
    const std::string name = std::string(def.group) + "/" + std::string(def.key);
    // These whole groups are skipped.
    if (def.group == "Window" || def.group == "File" || def.group == "Privacy") continue;
    if (std::find(unbound.begin(), unbound.end(), name) != unbound.end()) continue;
    EXPECT_NE(std::find(bound.begin(), bound.end(), name), bound.end()) << name;
  }
}

}  // namespace
}  // namespace rondix
