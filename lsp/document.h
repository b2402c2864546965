// An open document of the language server: its text, kept in step with the
// editor's changes, and the conversion between the protocol's positions
// (line and character, in UTF-16 code units or UTF-8 bytes as agreed) and
// offsets into the text.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <vector>

#include "dede/check.h"
#include "dede/template.h"

namespace lsp {

enum class PositionEncoding { Utf16, Utf8 };

struct Position {
    int line = 0;
    int character = 0;
};

class Document {
public:
    Document(QString uri, QString text, int version);

    const QString &uri() const { return m_uri; }
    const QString &text() const { return m_text; }
    int version() const { return m_version; }
    // Counts every change, so that results computed from the text can tell
    // whether they are still current.
    quint64 revision() const { return m_revision; }
    // The file's path when the URI is a file: URI; empty otherwise.
    const QString &path() const { return m_path; }

    void setText(QString text, int version);
    // Replaces the text between two offsets (clamped, swapped when reversed).
    void replace(qsizetype start, qsizetype end, const QString &text, int version);

    qsizetype offsetAt(Position position, PositionEncoding encoding) const;
    Position positionAt(qsizetype offset, PositionEncoding encoding) const;
    int lineCount() const { return int(m_lineStarts.size()); }

    // The parsed template and the checker's findings of the current text,
    // computed when first asked for.
    const QList<dede::TagNode> &tags() const;
    const QList<dede::Finding> &findings() const;
    bool findingsCurrent() const { return m_findingsRevision == m_revision; }
    // What the checker is told besides the text: the PHP version, the style,
    // the site and the configuration's severities. Setting them makes the
    // findings be computed again.
    void setCheckOptions(dede::CheckOptions options);
    const dede::CheckOptions &checkOptions() const { return m_options; }

private:
    void recountLines(qsizetype from, qsizetype to);
    qsizetype lineEnd(int line) const;

    QString m_uri;
    QString m_path;
    QString m_text;
    int m_version = 0;
    quint64 m_revision = 1;
    std::vector<qsizetype> m_lineStarts;  // offset of each line's first character; [0] is 0

    mutable QList<dede::TagNode> m_tags;
    mutable quint64 m_tagsRevision = 0;
    dede::CheckOptions m_options;
    mutable QList<dede::Finding> m_findings;
    mutable quint64 m_findingsRevision = 0;
};

// The position and range objects of the protocol.
QJsonObject positionJson(Position position);
QJsonObject rangeJson(const Document &document, qsizetype start, qsizetype end, PositionEncoding encoding);

}  // namespace lsp
