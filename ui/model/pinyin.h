// Pinyin of the tool's Chinese texts, for searching them by sound: full
// pinyin ("文章标题" -> "wenzhangbiaoti") and initials ("wzbt"). Each Han
// character becomes its toneless syllable in lower-case ASCII ("v" stands for
// ü: 略 -> "lve"); a character that reads otherwise in a known word reads as
// that word means it (长度 -> "changdu", 银行 -> "yinhang"). Every other
// character is kept, lower-cased ("arclist调用" -> "arclistdiaoyong").
//
// Both results are lower case, with the text's own spaces and nothing added,
// so a search lower-cases its query and looks for each query word in them:
// "wenzhangbiaoti", "wen zhang biao ti" (word by word) and "WZBT" all find
// "文章标题". The readings are compiled in: nothing is computed at start-up.
#pragma once

#include <QString>
#include <QStringView>

namespace ui::pinyin {

// Each Han character replaced by its syllable: "标题长度:" -> "biaotichangdu:".
QString full(QStringView text);

// Each Han character replaced by its syllable's first letter: "标题长度:" -> "btcd:".
QString initials(QStringView text);

}  // namespace ui::pinyin
