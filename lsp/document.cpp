/*
 * Keeps an editor's text together with a table of line starts that each edit updates in place, and
 * converts offsets to protocol positions and back through that table. Every change raises a
 * revision number, and tags() and findings() recompute only when the revision they stored is
 * behind it, so parsing and checking happen lazily after edits. The constructor takes the file
 * path from a file: URI before the first setText, so the check options carry it; setCheckOptions
 * puts that path back.
 */
#include "lsp/document.h"

#include <QUrl>

#include <algorithm>

namespace lsp {

Document::Document(QString uri, QString text, int version) : m_uri(std::move(uri))
{
    const QUrl url(m_uri);
    if (url.isLocalFile())
        m_path = url.toLocalFile();
    m_options.filePath = m_path;
    setText(std::move(text), version);
}

void Document::setCheckOptions(dede::CheckOptions options)
{
    options.filePath = m_path;
    m_options = std::move(options);
    // m_revision starts at 1 and only grows, so a stored revision of 0 never matches and the next
    // findings() runs the check again.
    m_findingsRevision = 0;
}

void Document::setText(QString text, int version)
{
    m_text = std::move(text);
    m_version = version;
    ++m_revision;
    m_lineStarts.assign(1, 0);
    recountLines(1, m_text.size());
}

// Appends the line starts found at offsets from..to (inclusive) of the text:
// a line starts after LF, and after a CR that no LF follows.
void Document::recountLines(qsizetype from, qsizetype to)
{
    const QChar *d = m_text.constData();
    const qsizetype size = m_text.size();
    for (qsizetype p = std::max<qsizetype>(from, 1); p <= std::min(to, size); ++p) {
        const QChar before = d[p - 1];
        // For "a\r\nb", p=2 follows a CR that an LF follows, so it is no start; p=3 follows the LF
        // and is pushed.
        if (before == u'\n' || (before == u'\r' && (p == size || d[p] != u'\n')))
            m_lineStarts.push_back(p);
    }
}

void Document::replace(qsizetype start, qsizetype end, const QString &text, int version)
{
    start = std::clamp<qsizetype>(start, 0, m_text.size());
    end = std::clamp<qsizetype>(end, 0, m_text.size());
    if (end < start)
        std::swap(start, end);
    m_text.replace(start, end - start, text);
    m_version = version;
    ++m_revision;

    // Line starts before `start` depend only on characters before it; those
    // after the old end move with the text; the rest are counted again.
    const qsizetype delta = text.size() - (end - start);
    const auto firstChanged = std::lower_bound(m_lineStarts.begin() + 1, m_lineStarts.end(), start);
    // A start above end+1 depends only on old characters from `end` on, which shift by delta
    // unchanged.
    const auto firstKept = std::upper_bound(firstChanged, m_lineStarts.end(), end + 1);
    std::vector<qsizetype> after(firstKept, m_lineStarts.end());
    m_lineStarts.erase(firstChanged, m_lineStarts.end());
    // This covers up to start+len+1, the first position whose start depends on the first character
    // after the inserted text, which meets the shifted kept starts.
    recountLines(start, start + text.size() + 1);
    for (qsizetype s : after)
        m_lineStarts.push_back(s + delta);
}

qsizetype Document::lineEnd(int line) const
{
    if (line + 1 >= int(m_lineStarts.size()))
        return m_text.size();
    qsizetype end = m_lineStarts[std::size_t(line) + 1];
    if (end > 0 && m_text[end - 1] == u'\n')
        --end;
    // Strips LF, then CR, so CRLF, LF and a lone CR all end a line. The bound check stops the CR
    // test at an empty line.
    if (end > m_lineStarts[std::size_t(line)] && m_text[end - 1] == u'\r')
        --end;
    return end;
}

qsizetype Document::offsetAt(Position position, PositionEncoding encoding) const
{
    if (position.line < 0)
        return 0;
    if (position.line >= int(m_lineStarts.size()))
        return m_text.size();
    const qsizetype start = m_lineStarts[std::size_t(position.line)];
    const qsizetype end = lineEnd(position.line);
    const qsizetype wanted = std::max(position.character, 0);
    if (encoding == PositionEncoding::Utf16)
        return std::min(start + wanted, end);
    qsizetype bytes = 0;
    qsizetype p = start;
    // A character that `wanted` falls in the middle of is passed whole. For "é" with wanted 1,
    // bytes becomes 2 and the offset lands after it.
    while (p < end && bytes < wanted) {
        const char16_t c = m_text[p].unicode();
        if (c < 0x80) {
            bytes += 1;
        } else if (c < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(c) && p + 1 < end && m_text[p + 1].isLowSurrogate()) {
            bytes += 4;
            ++p;
        } else {
            bytes += 3;
        }
        ++p;
    }
    return p;
}

Position Document::positionAt(qsizetype offset, PositionEncoding encoding) const
{
    offset = std::clamp<qsizetype>(offset, 0, m_text.size());
    // [0] is 0 and the offset is at least 0, so stepping back from upper_bound always lands on a
    // line start at or before the offset.
    const auto it = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset) - 1;
    const int line = int(it - m_lineStarts.begin());
    const qsizetype start = *it;
    if (encoding == PositionEncoding::Utf16)
        return {line, int(offset - start)};
    qsizetype bytes = 0;
    for (qsizetype p = start; p < offset; ++p) {
        const char16_t c = m_text[p].unicode();
        if (c < 0x80)
            bytes += 1;
        else if (c < 0x800)
            bytes += 2;
        else if (QChar::isLowSurrogate(c) && p > start && m_text[p - 1].isHighSurrogate())
            bytes += 1;  // with its high surrogate's 3, the pair's 4 bytes
        else
            bytes += 3;
    }
    return {line, int(bytes)};
}

const QList<dede::TagNode> &Document::tags() const
{
    if (m_tagsRevision != m_revision) {
        // Always parses as a page with default options; the check options are not used here.
        m_tags = dede::parseTemplate(m_text);
        m_tagsRevision = m_revision;
    }
    return m_tags;
}

const QList<dede::Finding> &Document::findings() const
{
    if (m_findingsRevision != m_revision) {
        m_findings = dede::check(m_text, m_options);
        m_findingsRevision = m_revision;
    }
    return m_findings;
}

QJsonObject positionJson(Position position)
{
    return QJsonObject{{u"line"_qs, position.line}, {u"character"_qs, position.character}};
}

QJsonObject rangeJson(const Document &document, qsizetype start, qsizetype end, PositionEncoding encoding)
{
    return QJsonObject{{u"start"_qs, positionJson(document.positionAt(start, encoding))},
                       {u"end"_qs, positionJson(document.positionAt(end, encoding))}};
}

}  // namespace lsp
