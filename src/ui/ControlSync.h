// SPDX-License-Identifier: GPL-3.0-or-later
// Showing a form model's state on the Qt controls, and reading back what the user changed, by
// looping over the model's tables of named controls (forms::NamedControl): each control is found
// once by its object name.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <cstddef>

#include "forms/Controls.h"

namespace quillona::ui {

inline void Apply(QPushButton* button, const forms::ControlState& state) {
    button->setEnabled(state.Enabled);
    button->setText(QString::fromStdU16String(state.Caption));
}

inline void Apply(QLineEdit* box, const forms::TextBoxState& state) {
    const QString text = QString::fromStdU16String(state.Text);
    if (box->text() != text) {
        box->setText(text);  // only on a change: the caret stays where the user left it
    }
    box->setEnabled(state.Enabled);
    box->setHidden(!state.Visible);
}

inline void Apply(QCheckBox* box, const forms::CheckBoxState& state) {
    box->setChecked(state.Value);
    box->setEnabled(state.Enabled);
    box->setHidden(!state.Visible);
    if (!state.Caption.empty()) {
        box->setText(QString::fromStdU16String(state.Caption));
    }
}

inline void Apply(QComboBox* list, const forms::ListState& state) {
    list->setCurrentIndex(state.ListIndex);
    list->setEnabled(state.Enabled);
}

inline void Apply(QLabel* label, const forms::LabelState& state) {
    if (!state.Caption.empty()) {
        label->setText(QString::fromStdU16String(state.Caption));
    }
    label->setEnabled(state.Enabled);
    label->setHidden(!state.Visible);
}

// What the user changed, back into the model's field.
inline void Collect(const QLineEdit* box, forms::TextBoxState& state) {
    state.Text = box->text().toStdU16String();
}
inline void Collect(const QCheckBox* box, forms::CheckBoxState& state) {
    state.Value = box->isChecked();
}
inline void Collect(const QComboBox* list, forms::ListState& state) {
    state.ListIndex = list->currentIndex();
}

// The controls of one table of a model, found in the form by their names.
template <class Widget, class Model, class State, std::size_t N>
class BoundControls {
  public:
    using Table = std::array<forms::NamedControl<Model, State>, N>;

    BoundControls(const QWidget& form, const Table& table) : table_(table) {
        for (std::size_t i = 0; i < N; ++i) {
            widgets_[i] = form.findChild<Widget*>(QLatin1String(table[i].name));
            Q_ASSERT(widgets_[i] != nullptr);
        }
    }
    void Show(const Model& model) const {
        for (std::size_t i = 0; i < N; ++i) {
            Apply(widgets_[i], model.*table_[i].state);
        }
    }
    void Read(Model& model) const {
        for (std::size_t i = 0; i < N; ++i) {
            Collect(widgets_[i], model.*table_[i].state);
        }
    }

  private:
    const Table& table_;
    std::array<Widget*, N> widgets_{};
};

// Binds a model's table to the form's widgets of the given kind.
template <class Widget, class Model, class State, std::size_t N>
BoundControls<Widget, Model, State, N> Bind(
    const QWidget& form, const std::array<forms::NamedControl<Model, State>, N>& table) {
    return BoundControls<Widget, Model, State, N>(form, table);
}

}  // namespace quillona::ui
