/*
 * Tests the procedure table and the procedure list: the catalogue's size, order and captions,
 * exact caption lookup, and the default chain's captions. Each row must be found by its name and
 * by its id, and must run without throwing on empty text and on a sample. The typographer must
 * follow its settings and refuse values they do not take, throwing a ProcedureError.
 */
#include "automatic/procedure_table.h"

#include <gtest/gtest.h>

#include <set>

#include "automatic/procedure_runners.h"
#include "core/procedure_error.h"
#include "core/random.h"
#include "settings/settings_table.h"

namespace vernalith {
namespace {

TEST(ProcedureList, SeventeenDistinctCaptionsInListOrderAndTheDefaultChain) {
    const auto catalogue = ProcedureCatalogue();
    ASSERT_EQ(catalogue.size(), 17u);
    std::set<std::u16string_view> captions;
    for (const ProcedureRow* row : catalogue) captions.insert(row->caption);
    // A repeated caption would collapse in the set and leave fewer than 17 entries.
    EXPECT_EQ(captions.size(), 17u);
    EXPECT_EQ(catalogue[0]->id, ProcedureId::StripHtmlTags);
    EXPECT_EQ(catalogue[6]->caption, u"удаление лишних пунктуационных знаков (повторяющихся и в начале строк)");
    EXPECT_EQ(catalogue[9]->id, ProcedureId::InsertParagraphTags);
    EXPECT_EQ(catalogue[15]->caption, u"удаление сносок");
    // the typographer comes after the sixteen captions, outside the default chain
    EXPECT_EQ(catalogue[16]->id, ProcedureId::Typography);
    EXPECT_EQ(catalogue[16]->caption, u"типограф (кавычки, тире, неразрывные пробелы)");
    EXPECT_FALSE(catalogue[16]->inDefaultChain);
    const auto chain = DefaultProcedureChain();
    ASSERT_EQ(chain.size(), 13u);
    EXPECT_EQ(chain.front(), u"удаление html тегов");
    EXPECT_EQ(chain[11], u"поднять регистр там где нужно");
    EXPECT_EQ(chain.back(), u"удаление сносок");
}

TEST(ProcedureList, CaptionsMatchOnlyExactly) {
    EXPECT_NE(FindProcedureByCaption(u"удаление лишних пробелов"), nullptr);
    // Lookup compares the exact characters: the trailing space here, or the capital letter below,
    // is enough to find nothing.
    EXPECT_EQ(FindProcedureByCaption(u"удаление лишних пробелов "), nullptr);
    EXPECT_EQ(FindProcedureByCaption(u"Удаление лишних пробелов"), nullptr);
    EXPECT_EQ(FindProcedureByCaption(u"удаление лишних пробелов")->name, "RemoveExtraSpaces");
}

TEST(ProcedureTable, NamesAreUniqueAndEveryProcedureRuns) {
    std::set<std::string_view> names;
    SettingValues settings;
    SilentProgress progress;
    // A fixed seed makes any procedure that draws random numbers run the same way each time.
    SeededRandom random(1);
    ProcedureContext context{settings, progress, random};
    for (const ProcedureRow& row : ProcedureTable()) {
        // The insert reports false on a name already seen, and the streamed name shows which row
        // repeats it.
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        // Lookup by name and by id must both return the very row in the table, compared by
        // address.
        EXPECT_EQ(FindProcedure(row.name), &row);
        EXPECT_EQ(&ProcedureOf(row.id), &row);
        EXPECT_NO_THROW(RunProcedure(row.id, u"", context)) << row.name;
        // The sample holds a leading space, a double space, a space before a comma, a blank CR LF
        // line and an indented line.
        EXPECT_NO_THROW(RunProcedure(row.id, u" Проба  текста ,\r\n\r\n  строка", context)) << row.name;
    }
    // "automatic" names no row of the table.
    EXPECT_EQ(FindProcedure("automatic"), nullptr);
}

// The typographer reads its eight settings when it starts, and refuses a value a setting does not take
// before it touches the text.
TEST(ProcedureTable, TypographyReadsItsSettings) {
    SilentProgress progress;
    SeededRandom random(1);
    SettingValues settings;
    ProcedureContext context{settings, progress, random};
    // With default settings the straight quotes become guillemets, the spaced hyphen becomes an em
    // dash with a no-break space before it, the short word gets a no-break space, and the three
    // dots become an ellipsis.
    EXPECT_EQ(RunProcedure(ProcedureId::Typography, u"\"Да\" - в доме...", context), u"«Да»\u00A0— в\u00A0доме…");
    settings.Set(Setting::TypographyEntities, u"1");
    settings.Set(Setting::TypographyShortWordLength, u"0");
    settings.Set(Setting::TypographyDashes, u"0");
    // Entities on, a short-word length of 0 and dashes off: the marks are written as named
    // entities, no no-break spaces are added, and the hyphen stays.
    EXPECT_EQ(RunProcedure(ProcedureId::Typography, u"\"Да\" - в доме...", context),
              u"&laquo;Да&raquo; - в доме&hellip;");
    const std::pair<Setting, std::u16string> bad[] = {
        {Setting::TypographyQuotes, u"yes"},
        {Setting::TypographyShortWordLength, u"11"},
        {Setting::TypographyShortWordLength, u"-1"},
        {Setting::TypographyShortWordLength, u""},
    };
    for (const auto& [setting, value] : bad) {
        // A fresh set of values for each case leaves only the one setting wrong.
        SettingValues wrong;
        wrong.Set(setting, value);
        ProcedureContext wrongContext{wrong, progress, random};
        try {
            RunProcedure(ProcedureId::Typography, u"текст", wrongContext);
            // Reached only when no exception was thrown.
            ADD_FAILURE() << "accepted " << static_cast<int>(setting);
        } catch (const ProcedureError& error) {
            const std::string_view name = SettingInfoOf(setting).name;
            EXPECT_EQ(error.message().substr(0, name.size() + 4), std::u16string(name.begin(), name.end()) + u": ''");
        }
    }
}

}  // namespace
}  // namespace vernalith
