// Which of DedeCMS's template engines reads a file. DedeCMS 5.7 has more than
// one: the page engine (DedeTagParse and the tag libraries) builds the site's
// pages from the style folders; the inner templates of tags lie in
// templets/system; the member centre, the member spaces and the shop, comment
// and guestbook pages are compiled to PHP by DedeTemplate; LURD fills its own
// placeholders into a template that DedeTemplate then compiles; and a number of
// pages are plain PHP files that DedeCMS includes without reading any tag.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace dede {

enum class Engine {
    Auto,          // decide from the file's place and its tags
    Page,          // include/dedetag.class.php with include/taglib
    Inner,         // an inner template of a tag (templets/system)
    DedeTemplate,  // include/dedetemplate.class.php
    Lurd,          // include/Lurd.class.php, then DedeTemplate
    Php,           // included by PHP as it stands: no engine reads its tags
};

// The engine DedeCMS reads `text` with. `path` is the file's path, either
// relative to the site root (the folder that holds templets/ and member/) or
// absolute; where the file lies tells first (member/templets/, member/space/,
// templets/system/, templets/lurd/ and the pages of templets/plus/ as DedeCMS
// loads them). Elsewhere, or with no path, a text whose tags belong to
// DedeTemplate alone is a DedeTemplate file; anything else is a page template.
// Never Engine::Auto.
Engine detectEngine(const QString &path, const QString &text);

// The part of `path` below the site root ("member/space/person/index.htm"),
// found by the folders DedeCMS keeps its templates in; empty when the path
// lies in none of them.
QString siteRelativePath(const QString &path);

// Names for display: "DedeTemplate 引擎", and in English "DedeTemplate engine".
QString engineName(Engine engine);
QString engineEnglishName(Engine engine);

// The word of --engine=: page, inner, dedetemplate, lurd, php, auto; any case.
std::optional<Engine> engineFromWord(QStringView word);
// The word for an engine: "dedetemplate".
QString engineWord(Engine engine);

}  // namespace dede
