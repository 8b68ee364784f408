/*
 * A list widget that holds the procedure chain and reorders it only by the chain's own move rule.
 * Drags are accepted only from the list itself. On a drop, the entry texts are copied into a
 * ProcedureChain, MoveChainEntry decides the new row, and the single selected item is taken out
 * and put back there; the view's own move is suppressed. The Delete key removes the selected
 * entry.
 */
#include "app/automatic/chain_list.h"

#include <QDropEvent>
#include <QKeyEvent>

#include "app/qt_text.h"
#include "automatic/chain.h"

namespace vernalith {

ChainList::ChainList(QWidget* parent) : QListWidget(parent) {
    setObjectName("ListBox2");
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

// currentRow can be set with nothing selected, hence both checks. With nothing under the point,
// target stays empty and means below the last entry. A failed or zero-distance move leaves the
// list as it is; otherwise only the item's row changes.
void ChainList::DropSelectedAt(QPoint point) {
    const int selected = currentRow();
    if (selected < 0 || !currentItem()->isSelected()) return;
    ProcedureChain chain;
    for (int i = 0; i < count(); ++i) chain.push_back(ToU16(item(i)->text()));
    std::optional<size_t> target;
    if (QListWidgetItem* under = itemAt(point)) target = static_cast<size_t>(row(under));
    const std::optional<size_t> moved = MoveChainEntry(chain, static_cast<size_t>(selected), target);
    if (!moved || *moved == static_cast<size_t>(selected)) return;
    QListWidgetItem* entry = takeItem(selected);
    insertItem(static_cast<int>(*moved), entry);
    setCurrentItem(entry);
}

void ChainList::RemoveSelected() {
    const int selected = currentRow();
    if (selected < 0 || !currentItem()->isSelected()) return;
    delete takeItem(selected);
}

// Only Delete is handled here; every other key keeps the list's usual behaviour.
void ChainList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        RemoveSelected();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void ChainList::dragEnterEvent(QDragEnterEvent* event) {
    if (AcceptsDragFrom(event->source())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ChainList::dragMoveEvent(QDragMoveEvent* event) {
    if (AcceptsDragFrom(event->source())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ChainList::dropEvent(QDropEvent* event) {
    if (!AcceptsDragFrom(event->source())) {
        event->ignore();
        return;
    }
    DropSelectedAt(event->position().toPoint());
    // The move is done here; the view must not move or remove anything itself.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

}  // namespace vernalith
