#pragma once

#include <QString>

#include <vector>

// The texts of the Help menu: the use section of the README, and About's version and
// library licences.
namespace HelpText {

// The part of a Markdown text under the level-two heading `title`, heading included, up to
// the next level-two heading; empty when there is no such heading.
QString markdownSection(const QString& markdown, const QString& title);

// The README's "Use" section as built into the program, or a short page of our own.
QString helpPage();

struct Library {
    QString name;
    QString version;
    QString licence;
};

// The libraries the program runs on, as loaded: versions and licences come from the
// libraries themselves where they tell them.
std::vector<Library> libraries();

// About's rich text: the program, its version and the libraries.
QString aboutText();

} // namespace HelpText
