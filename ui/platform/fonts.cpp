/*
 * Builds a fontconfig rule in memory that makes the listed CJK families accepted alternatives to
 * `family`, with binding "same", and loads it into the current configuration.
 */
#include "ui/platform/fonts.h"

#include <fontconfig/fontconfig.h>

namespace ui {

namespace {
constexpr const char *fallbackFamilies[] = {"Noto Sans CJK SC", "Noto Sans CJK", "WenQuanYi Micro Hei",
                                            "WenQuanYi Zen Hei", "Droid Sans Fallback", "SimSun"};
}  // namespace

void preferFallbackFaces(const QString &family)
{
    QByteArray rule = "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
                      "<alias binding=\"same\"><family>";
    // Escaped so that a family name containing '&' or '<' keeps the rule well-formed XML.
    rule += family.toHtmlEscaped().toUtf8();
    rule += "</family><accept>";
    for (const char *fallback : fallbackFamilies)
        rule += QByteArray("<family>") + fallback + "</family>";
    rule += "</accept></alias></fontconfig>";
    // FcFalse asks fontconfig not to report problems in the rule.
    FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8 *>(rule.constData()),
                                   FcFalse);
}

}  // namespace ui
