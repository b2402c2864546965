// Fuzzes the template checker: any text, read as UTF-8 (invalid sequences
// become U+FFFD) or, when the first byte is odd, as raw UTF-16LE code units
// (lone surrogates and NUL included). The checker must not crash, and every
// finding and fix must lie inside the text with its line and column in order;
// it runs by the engine the first byte's bits 1-2 name (the engine told by
// the text, DedeTemplate, LURD or plain PHP). The parser runs as bits 3-4
// say: the text read as an inner template on its own, and arclist and list
// taken as libraries that read page tags; every tag lies inside the text,
// after its parent.
#include <QString>

#include <array>
#include <cstdint>
#include <cstdlib>

#include "dede/check.h"
#include "dede/dedetemplate.h"
#include "dede/template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool utf16 = data[0] & 1;
    dede::CheckOptions checkOptions;
    checkOptions.engine = std::array{dede::Engine::Auto, dede::Engine::DedeTemplate, dede::Engine::Lurd,
                                     dede::Engine::Php}[(data[0] >> 1) & 3];
    dede::ParseOptions options;
    if (data[0] & 8)
        options.topLevel = dede::Namespace::Field;
    if (data[0] & 16)
        options.libraries = {{u"arclist"_qs, dede::InnerReading::PageTags},
                             {u"list"_qs, dede::InnerReading::PageTagsAndFields}};
    ++data;
    --size;
    const QString text = utf16 ? QString(reinterpret_cast<const QChar *>(data), qsizetype(size / 2))
                               : QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<dede::TagNode> tags = dede::parseTemplate(text, options);
    for (qsizetype i = 0; i < tags.size(); ++i) {
        const dede::TagNode &t = tags[i];
        for (dede::Span s : {t.whole, t.opener, t.nameSpan, t.inner, t.closer}) {
            if (s.start < 0 || s.end < s.start || s.end > text.size())
                std::abort();
        }
        if (t.parent >= i || (t.parent >= 0 && !tags[t.parent].inner.contains(t.whole.start)))
            std::abort();
    }
    for (const dede::DtTag &t : dede::parseDedeTemplate(text)) {
        for (dede::Span s : {t.whole, t.nameSpan, t.tagPart, t.inner, t.closer}) {
            if (s.start < 0 || s.end < s.start || s.end > text.size())
                std::abort();
        }
    }
    for (const dede::Finding &f : dede::check(text, checkOptions)) {
        if (f.start < 0 || f.end < f.start || f.end > text.size() || f.line < 1 || f.column < 1)
            std::abort();
        if (f.endLine < f.line || (f.endLine == f.line && f.endColumn < f.column))
            std::abort();
        if (f.fix && (f.fix->start < 0 || f.fix->end < f.fix->start || f.fix->end > text.size()))
            std::abort();
    }
    return 0;
}
