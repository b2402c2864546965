#include "ui/model/accessible_text.h"

#include <QStringList>

#include "ui/model/compose.h"

namespace ui {

const ControlSpec *labelBeside(std::span<const ControlSpec> table, const ControlSpec &control)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        if (&table[i] == &control) {
            const std::ptrdiff_t label = labelIndexBeside(table, i);
            return label >= 0 ? &table[static_cast<std::size_t>(label)] : nullptr;
        }
    return nullptr;
}

QString spokenCaption(std::string_view caption)
{
    QString text = fromUtf8(caption).trimmed();
    while (text.endsWith(u':') || text.endsWith(u'：'))
        text.chop(1);
    return text.trimmed();
}

QString accessibleName(const Catalogue &catalogue, const WindowSpec &window, std::span<const ControlSpec> table,
                       const ControlSpec &control, const Action *action)
{
    if (isField(control)) {
        const ControlSpec *label = labelBeside(table, control);
        return label ? spokenCaption(label->text) : QString();
    }
    if (!action || control.kind != ControlKind::PushButton)
        return {};
    const QString caption = fromUtf8(control.text);
    if (action->kind == ActionKind::Compose) {
        QStringList labels;
        for (std::size_t i = 0; i < action->pieceCount; ++i) {
            if (!action->pieces[i].isField)
                continue;
            const Located field = locate(window, action->pieces[i].text);
            if (const ControlSpec *label = field.control ? labelBeside(field.table, *field.control) : nullptr)
                labels << spokenCaption(label->text);
        }
        return labels.isEmpty() ? QString() : caption + u'：' + labels.join(u'、');
    }
    if (action->kind == ActionKind::ShowDialog)
        if (const WindowSpec *opened = catalogue.dialog(action->text); opened && !opened->caption.empty())
            return caption + u'：' + fromUtf8(opened->caption);
    return {};
}

QString accessibleDescription(const Action &action)
{
    QString text = writtenText(action);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

}  // namespace ui
