// The template checker: what DedeCMS 5.7 will do with a template, as a list
// of findings. No widgets; the window, the command line and the language
// server all call check().
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "dede/engine.h"
#include "dede/php_version.h"

namespace dede {

enum class Severity {
    Error,    // the page breaks or shows garbage
    Warning,  // DedeCMS silently ignores something or falls back to a default
    Note,     // advice
};

// "error", "warning", "note": the words of the compiler-style output.
QString severityName(Severity severity);

// A replacement of the text between start and end (UTF-16 offsets into the
// checked text, end exclusive) that mends a finding.
struct Fix {
    qsizetype start = 0;
    qsizetype end = 0;
    QString replacement;
    QString title;  // what the fix does, for a menu: "改为 arclist"
};

struct Finding {
    qsizetype start = 0;  // UTF-16 offsets into the checked text, end exclusive
    qsizetype end = 0;
    int line = 1;  // 1-based; columns count characters (code points), not bytes
    int column = 1;
    int endLine = 1;
    int endColumn = 1;
    Severity severity = Severity::Error;
    QString rule;     // the rule's id: "unknown-tag"
    QString message;  // in Chinese: what DedeCMS will do
    std::optional<Fix> fix;
};

// A rule of the checker, as a row of its table: the DedeCMS 5.7 source that
// grounds it as "file:line".
struct Rule {
    std::string_view id;
    Severity severity;
    std::string_view summary;
    std::string_view source;
};
std::span<const Rule> rules();

struct Site;

struct CheckOptions {
    // The checked file's path on disk, or empty for a text that is no file
    // (pasted, standard input, an unsaved editor buffer). When set, an
    // {dede:include} is looked for as DedeCMS looks for it.
    QString filePath;
    // The PHP version the site runs on; without one, a finding is an error
    // only where DedeCMS breaks on every version it runs on (5.6 to 8.x), and
    // a warning that names the versions where it breaks on some.
    std::optional<PhpVersion> php;
    // The site's style folder under templets/ (cfg_df_style); empty: "default".
    QString style;
    // The site the file belongs to (its root and its own tags); null: the
    // root is looked for above filePath, and only DedeCMS's own tags are known.
    std::shared_ptr<const Site> site;
    // Rule severities a configuration raises, lowers or (nullopt) turns off.
    QHash<QString, std::optional<Severity>> severities;
    // The engine DedeCMS reads the text with; Auto decides from filePath and
    // the text (detectEngine).
    Engine engine = Engine::Auto;
};

// The engine check() reads the text by.
Engine engineFor(const QString &text, const CheckOptions &options);

// Every finding in `text`, in the order of their start. Findings silenced by
// a suppression comment are left out.
QList<Finding> check(const QString &text, const CheckOptions &options = {});

// Fills line, column, endLine and endColumn from start and end.
void locate(const QString &text, QList<Finding> &findings);

struct TextPosition {
    int line = 1;  // 1-based; columns count characters (code points)
    int column = 1;
};
// The line and column of each of the UTF-16 offsets into `text`, which must be
// sorted, in one pass over the text.
QList<TextPosition> positionsOf(const QString &text, const QList<qsizetype> &sortedOffsets);

// Where DedeCMS's IncludeFile looks for a file that the template at
// `templatePath` includes: the site's templets folder, then its style folder
// under it (`style`, cfg_df_style; "default" when empty). The site root is
// `siteRoot`, or when empty the nearest folder above the template that holds
// templets/. A template of no site is taken to lie in its style folder.
struct IncludeFolders {
    QString templets;
    QString style;
    bool underTemplets = false;  // the template belongs to a site with a templets folder
};
IncludeFolders includeFolders(const QString &templatePath, const QString &style = {}, const QString &siteRoot = {});

}  // namespace dede
