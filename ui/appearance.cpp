#include "ui/appearance.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QResource>
#include <QStyleFactory>

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace ui {

namespace {
// Registers the compiled-in interface face where it lies in the program image
// (its resource is stored uncompressed): the font engine reads the few glyphs
// it draws from there instead of mapping a CJK font file of many megabytes.
// Should it fail, the installed faces behind it in the family list draw.
void registerInterfaceFace()
{
    const QResource resource(QString::fromLatin1(interfaceFaceResource));
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return;
    const auto *data = reinterpret_cast<const char *>(resource.data());
    QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(data, static_cast<qsizetype>(resource.size())));
}
}  // namespace

void applyAppearance(QApplication &app)
{
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);
    registerInterfaceFace();
    QFont font = QApplication::font();
    // The interface face first; the installed face of the same design draws
    // whatever it lacks (text typed or pasted into the fields, say).
    font.setFamilies({QString::fromLatin1(interfaceFamily), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Noto Sans CJK"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Droid Sans Fallback"),
                      QStringLiteral("SimSun")});
    font.setPixelSize(12);
    app.setFont(font);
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
