/*
 * Builds the list editor: the upper list is filled with the captions of ProcedureCatalogue, a tool
 * bar of four buttons calls the editing operations, the lower ChainList holds the chain, and
 * "готово" only closes the window. Adding an entry copies the caption text, so the chain holds
 * plain texts in order and may repeat a caption. The settings button does nothing until an opener
 * is injected with SetFunctionSettingsOpener.
 */
#include "app/automatic/list_editor_window.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/automatic/chain_list.h"
#include "app/qt_text.h"
#include "automatic/procedure_table.h"

namespace vernalith {

ListEditorWindow::ListEditorWindow(QWidget* owner)
    : ToolWindow(owner, "TForm7", QStringLiteral(" Автоматическая обработка текста"), QSize(428, 359)) {
    catalogue_ = new QListWidget(this);
    catalogue_->setObjectName("ListBox1");
    catalogue_->setSelectionMode(QAbstractItemView::SingleSelection);
    catalogue_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Captions go in the catalogue's order; the list cannot be edited, so these texts are the only
    // entries that can be added.
    for (const ProcedureRow* row : ProcedureCatalogue()) catalogue_->addItem(ToQString(row->caption));
    connect(catalogue_, &QListWidget::itemDoubleClicked, this, [this] { AddSelectedEntry(); });

    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName("ToolBar1");
    toolBar_->setIconSize(QSize(16, 16));
    // Each button stores a pointer to a member operation and calls it on this window, so the tool
    // bar and the double-click share the same code.
    auto addButton = [this](const char* name, const QString& hint, const char* icon, void (ListEditorWindow::*run)()) {
        QAction* button = toolBar_->addAction(QIcon::fromTheme(QString::fromLatin1(icon)), hint);
        button->setObjectName(name);
        button->setToolTip(hint);
        connect(button, &QAction::triggered, this, [this, run] { (this->*run)(); });
    };
    addButton("ToolButton2", QStringLiteral("добавить выделенный элемент (двойной клик по элементу) "), "list-add",
              &ListEditorWindow::AddSelectedEntry);
    addButton("ToolButton1", QStringLiteral("добавить все элементы"), "go-bottom", &ListEditorWindow::AddAllEntries);
    toolBar_->addSeparator();
    addButton("ToolButton3", QStringLiteral("очистить список процедур"), "edit-clear-list",
              &ListEditorWindow::ClearChain);
    toolBar_->addSeparator();
    addButton("ToolButton5", QStringLiteral("настройка функций"), "configure", &ListEditorWindow::OpenFunctionSettings);

    chain_ = new ChainList(this);

    auto* order = new QLabel(QStringLiteral("все процедуры выполняются попорядку"), this);
    order->setObjectName("Label1");
    auto* dragHint = new QLabel(QStringLiteral("для изменения порядка перетаскивайте элементы списка"), this);
    dragHint->setObjectName("Label2");
    auto* done = new QPushButton(QStringLiteral("готово"), this);
    done->setObjectName("Button1");
    // Closing undoes nothing; every edit has already changed the chain.
    connect(done, &QPushButton::clicked, this, [this] { close(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(catalogue_, 1);
    layout->addWidget(toolBar_);
    layout->addWidget(chain_, 1);
    layout->addWidget(order);
    layout->addWidget(dragHint);
    layout->addWidget(done, 0, Qt::AlignRight);
}

void ListEditorWindow::AddSelectedEntry() {
    QListWidgetItem* selected = catalogue_->currentItem();
    // Checking isSelected covers a current item that has lost its selection; the text is appended
    // to the end of the chain.
    if (selected && selected->isSelected()) chain_->addItem(selected->text());
}

void ListEditorWindow::AddAllEntries() {
    for (int i = 0; i < catalogue_->count(); ++i) chain_->addItem(catalogue_->item(i)->text());
}

void ListEditorWindow::ClearChain() { chain_->clear(); }

void ListEditorWindow::OpenFunctionSettings() {
    // An opener that has not been set leaves the click without effect.
    if (openFunctionSettings_) openFunctionSettings_();
}

}  // namespace vernalith
