// What the language server knows about a DedeCMS template at a place in it:
// completion items, hover texts, the outline, folding ranges and where an
// included file is. Answers are the protocol's JSON, positions in the agreed
// encoding.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include "lsp/document.h"

namespace lsp {

// A tag around an offset, read from the text as written (also while it is
// still being typed): "{dede:name.dotted attr='value' …", "{/dede:name}" or
// "[field:name attr='value' …".
struct TagAt {
    enum class Space { Dede, Closer, Field };
    struct Attribute {
        QString name;  // lower case
        qsizetype nameStart = 0, nameEnd = 0;
        qsizetype valueStart = -1, valueEnd = -1;  // without quotes; -1 when no "=" yet
        QChar quote;                               // null when unquoted
        bool valueClosed = false;                  // the closing quote was found
    };
    Space space = Space::Dede;
    qsizetype start = -1;                  // the "{" or "["
    qsizetype end = -1;                    // past its "}" or "]"; -1 when the text ends before
    QString name;                          // lower case, before any dot
    QString dotted;                        // lower case, after the dot
    qsizetype nameStart = 0, nameEnd = 0;  // the whole name as written, dotted part included
    qsizetype dotAt = -1;                  // offset of the dot, -1 if none
    QList<Attribute> attributes;
};

// The tag whose text holds `offset` (a tag that ends at `offset` does not, so
// that the cursor right after "}" is outside), looked for at most a few
// thousand characters back.
std::optional<TagAt> tagAt(const QString &text, qsizetype offset);

struct ClientFeatures {
    PositionEncoding encoding = PositionEncoding::Utf16;
    bool snippets = false;
    bool markdown = false;
    bool hierarchicalSymbols = false;
    bool locationLinks = false;
};

QJsonObject completion(const Document &document, qsizetype offset, const ClientFeatures &client);
QJsonValue hover(const Document &document, qsizetype offset, const ClientFeatures &client);
QJsonArray documentSymbols(const Document &document, const ClientFeatures &client);
QJsonArray foldingRanges(const Document &document);

// The files an {dede:include} names, in the order DedeCMS looks for them,
// given the including template's path.
QStringList includeCandidates(const QString &templatePath, const QString &fileName,
                              const dede::CheckOptions &options = {});
QJsonValue definition(const Document &document, qsizetype offset, const ClientFeatures &client);

// The filter text of a completion item: the name, then the pinyin (initials
// and full) of its note and of the captions of the tool's pages that write it.
QString filterText(const QString &name, const QString &note, const QString &writtenText);

}  // namespace lsp
