#include "platform/accessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// A combo box told by its name; its value is the text it shows. The children
// are those the toolkit gives it: the drop-down list, then the text field of
// an editable box.
class NamedComboBox : public QAccessibleWidget {
public:
    explicit NamedComboBox(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QComboBox *box() const { return static_cast<QComboBox *>(object()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->isEditable() && box()->lineEdit() ? box()->lineEdit()->text() : box()->currentText();
        if (t == QAccessible::Name) {
            const QString name = QAccessibleWidget::text(t);  // accessible name, else the label's text
            return name.isEmpty() ? text(QAccessible::Value) : name;
        }
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return box()->isEditable() && box()->lineEdit() ? 2 : 1; }

    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && childCount() == 2)
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (child->object() == box()->view())
            return 0;
        if (childCount() == 2 && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (childCount() == 2 && box()->lineEdit()->isVisible()) {
            const QRect r(box()->lineEdit()->mapToGlobal(QPoint(0, 0)), box()->lineEdit()->size());
            if (r.contains(x, y))
                return child(1);
        }
        return nullptr;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action == showMenuAction() || action == pressAction()) {
            if (box()->view()->isVisible())
                box()->hidePopup();
            else
                box()->showPopup();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

QAccessibleInterface *ComboBoxFactory(const QString &, QObject *object)
{
    if (auto *box = qobject_cast<QComboBox *>(object))
        return new NamedComboBox(box);
    return nullptr;
}

void InstallOnce()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(ComboBoxFactory);
        installed = true;
    }
}

} // namespace

QString LabelName(const QString &caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&'))
                out += caption[++i];  // "&&" is a plain "&"
            continue;
        }
        out += caption[i];
    }
    return out.simplified();
}

void NameAfter(QWidget *control, const QString &caption)
{
    if (!control)
        return;
    InstallOnce();
    const QString name = LabelName(caption);
    control->setAccessibleName(name);
    if (auto *box = qobject_cast<QComboBox *>(control); box && box->lineEdit())
        box->lineEdit()->setAccessibleName(name);
}

void NameFromLabel(QLabel *label)
{
    if (label && label->buddy())
        NameAfter(label->buddy(), label->text());
}
