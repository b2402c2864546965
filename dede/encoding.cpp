#include "dede/encoding.h"

namespace dede {

// Placeholder until the checking engine lands: UTF-8 only.
Decoded decode(const QByteArray &bytes, Encoding)
{
    Decoded d;
    d.text = QString::fromUtf8(bytes);
    d.encoding = u"UTF-8"_qs;
    return d;
}

}  // namespace dede
