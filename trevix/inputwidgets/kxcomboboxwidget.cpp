#include "inputwidgets/kxcomboboxwidget.h"

#include "inputwidgets/mycheckbox.h"
#include "inputwidgets/uitext.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QListWidget>
#include <QPainter>

KXComboBoxWidget::KXComboBoxWidget(QWidget *parent)
    : QComboBox(parent)
{
    m_list = new QListWidget;
    setModel(m_list->model());
    setView(m_list);
    m_list->installEventFilter(this);
    for (const char *name : {"Shift", "Control", "Option", "Command"}) {
        addComboboxItem(QString::fromLatin1(name));
        m_map.insert(QString::fromLatin1(name), false);
    }
    connect(this, qOverload<int>(&QComboBox::activated), this, &KXComboBoxWidget::onActivated);
}

KXComboBoxWidget::~KXComboBoxWidget() = default; // the view is owned by the combo once set

void KXComboBoxWidget::addComboboxItem(const QString &name)
{
    auto *row = new QListWidgetItem(m_list);
    auto *box = new MyCheckBox(name, m_list);
    m_list->setItemWidget(row, box);
    connect(box, &QCheckBox::stateChanged, this, [this, box](int state) { onBoxStateChanged(box->text(), state); });
}

void KXComboBoxWidget::onBoxStateChanged(const QString &name, int state)
{
    update();
    m_map.insert(name, state != Qt::Unchecked);
    emit sigUpdateModifierSetting(m_map);
}

void KXComboBoxWidget::updatemap(const QMap<QString, bool> &map)
{
    m_map = map;
    for (int row = 0; row < m_list->count(); ++row) {
        if (auto *box = qobject_cast<QCheckBox *>(m_list->itemWidget(m_list->item(row))))
            box->setChecked(map.value(box->text(), false));
    }
}

void KXComboBoxWidget::onActivated(int) {}

void KXComboBoxWidget::showPopup()
{
    const bool animated = QApplication::isEffectEnabled(Qt::UI_AnimateCombo);
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    QComboBox::showPopup();
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, animated);
}

bool KXComboBoxWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The list opens above the combo rather than over it.
    if (watched == m_list && event->type() == QEvent::Show) {
        if (QFrame *container = findChild<QFrame *>())
            container->move(container->x(), container->y() - height() - container->height());
    }
    return QComboBox::eventFilter(watched, event);
}

QString KXComboBoxWidget::summaryText() const
{
    QStringList ticked;
    for (int row = 0; row < m_list->count(); ++row) {
        if (auto *box = qobject_cast<QCheckBox *>(m_list->itemWidget(m_list->item(row)))) {
            if (box->isChecked())
                ticked.append(box->text());
        }
    }
    return ticked.join(QStringLiteral(" + "));
}

void KXComboBoxWidget::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    m_summary = summaryText();
    for (const QString &name : m_summary.split(QStringLiteral(" + "), Qt::SkipEmptyParts))
        m_map.insert(name, true);
    QPainter painter(this);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter,
                     m_summary.isEmpty() ? uiText(QStringLiteral("SelectModifiers"), QStringLiteral("选择修饰键"))
                                         : m_summary);
}
