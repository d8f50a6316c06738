/*
 * Edits a screen point in two number fields, with a button that lets the user pick it on the
 * screen instead. Typing, SetPoint() and the picker all end in the fields' textChanged, which
 * emits sigPoint with the point read back from both fields; their text is the one place the value
 * is kept.
 */
#include "settings/coordinatesinfowidget.h"

#include "common/languageutilities.h"
#include "settings/getscreencoordinateswidget.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CoordinatesInfoWidget::CoordinatesInfoWidget(QWidget *parent) : QWidget(parent)
{
    setFixedWidth(220);
    setStyleSheet(QStringLiteral("QLineEdit { color: white;  border: 1px solid gray; }"));
    m_xEdit = new QLineEdit(this);
    m_yEdit = new QLineEdit(this);
    for (QLineEdit *edit : {m_xEdit, m_yEdit}) {
        // Limits typing only; setText() does not ask the validator.
        edit->setValidator(new QIntValidator(0, 10000, edit));
        connect(edit, &QLineEdit::textChanged, this, [this] { emit sigPoint(point()); });
    }
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("X: "), this));
    row->addWidget(m_xEdit);
    row->addWidget(new QLabel(QStringLiteral("Y: "), this));
    row->addWidget(m_yEdit);
    m_pickButton = new QPushButton(LanguageUtilities::text("GetCoordinates", QStringLiteral("Get Coordinates")), this);
    connect(m_pickButton, &QPushButton::clicked, this, &CoordinatesInfoWidget::GetScreenCoordinatesWidgetBtnClicked);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_pickButton);
    m_picker = new GetScreenCoordinatesWidget(this);
    connect(m_picker, &GetScreenCoordinatesWidget::sigPoint, this, &CoordinatesInfoWidget::SetPoint);
}

void CoordinatesInfoWidget::GetScreenCoordinatesWidgetBtnClicked() { m_picker->open(); }

void CoordinatesInfoWidget::SetPoint(const QPoint &point)
{
    // The fields change one after the other: going from 10,20 to 30,40 emits 30,20 first and then
    // 30,40. A field whose text stays the same emits nothing.
    m_xEdit->setText(QString::number(point.x()));
    m_yEdit->setText(QString::number(point.y()));
}

QPoint CoordinatesInfoWidget::point() const { return QPoint(m_xEdit->text().toInt(), m_yEdit->text().toInt()); }
