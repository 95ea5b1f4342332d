/*
 * Checks that one section can be cut out of a Markdown text by the title of its heading.
 */
#include "app/HelpText.h"

#include <gtest/gtest.h>

namespace {

TEST(HelpText, MarkdownSectionRunsFromItsHeadingToTheNextOfTheSameLevel)
{
    const QString markdown = "# dashview\n\nIntro.\n\n## Useful links\n\nNo.\n\n## Use\n\nPlay.\n\n### Keys\n\nSpace.\n\n## Layout\n\nsrc/\n";
    struct Case {
        const char* title;
        const char* section;
    } cases[] = {
        {"Use", "## Use\n\nPlay.\n\n### Keys\n\nSpace."}, // not "Useful links"; sub-headings stay
        {"Layout", "## Layout\n\nsrc/"},                  // the last runs to the end
        {"Missing", ""},
    };
    // The expected sections have no newline at their end, so the blank line before the next
    // heading is not part of them.
    for (const Case& c : cases)
        EXPECT_EQ(HelpText::markdownSection(markdown, c.title), c.section) << c.title;
}

} // namespace
