#include "ui/appearance.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QStyleFactory>

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace ui {

namespace {
// A resource stored uncompressed, as it lies in the program image (nothing is
// copied); empty when it is missing or compressed.
QByteArray resourceInPlace(const QString &path)
{
    const QResource resource(path);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                   static_cast<qsizetype>(resource.size()));
}

// Registers the compiled-in interface face where it lies: the font engine
// reads the few glyphs it draws from there instead of mapping a CJK font file
// of many megabytes. Should it fail, the fallback faces draw everything.
void registerInterfaceFace()
{
    const QByteArray face = resourceInPlace(QString::fromLatin1(interfaceFaceResource));
    if (!face.isEmpty())
        QFontDatabase::addApplicationFontFromData(face);
}

// The installed faces that draw what the interface face lacks, best first:
// the face of the same design, then other CJK faces.
constexpr const char *fallbackFamilies[] = {"Noto Sans CJK SC", "Noto Sans CJK", "WenQuanYi Micro Hei",
                                            "WenQuanYi Zen Hei", "Droid Sans Fallback", "SimSun"};

// Names the fallback faces to this process's font configuration as the ones
// to use right after the interface face. The default GUI font then names the
// interface face alone, and the fallback faces are looked up only when a
// character is missing from it, instead of while the first window is laid
// out. Without the rule the configuration's own order applies.
void preferFallbackFaces()
{
    QByteArray rule = "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
                      "<alias binding=\"same\"><family>";
    rule += interfaceFamily;
    rule += "</family><accept>";
    for (const char *family : fallbackFamilies)
        rule += QByteArray("<family>") + family + "</family>";
    rule += "</accept></alias></fontconfig>";
    FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8 *>(rule.constData()),
                                   FcFalse);
}
}  // namespace

void applyAppearance(QApplication &app)
{
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);
    registerInterfaceFace();
    preferFallbackFaces();
    // The interface face; the installed face of the same design draws
    // whatever it lacks (text typed or pasted into the fields, say).
    QFont font = QApplication::font();
    font.setFamilies({QString::fromLatin1(interfaceFamily)});
    font.setPixelSize(12);
    app.setFont(font);
}

QIcon applicationIcon()
{
    QIcon icon;
    for (const int side : {128, 256}) {
        const QByteArray pixels = resourceInPlace(QStringLiteral(":/icon/%1.rgba").arg(side));
        if (pixels.size() != side * side * 4)
            continue;
        const QImage image(reinterpret_cast<const uchar *>(pixels.constData()), side, side, side * 4,
                           QImage::Format_RGBA8888_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

FontConfigurationPreload::FontConfigurationPreload()
{
    try {
        // FcInit() loads the configuration once per process; a look-up that
        // comes while it runs loads its own copy, and one of the two is kept.
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
    }
}

FontConfigurationPreload::~FontConfigurationPreload()
{
    finish();
}

void FontConfigurationPreload::finish()
{
    if (thread_.joinable())
        thread_.join();
}

}  // namespace ui
