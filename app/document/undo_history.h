#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace vernalith {

// How a step of the history came to be.
enum class StepOrigin {
    Start,    // the first text of a history: the empty editor, an opened file
    Command,  // a whole-text command's result: F4 goes back to the step it was made from
    Clear,    // "очистить поле": F4 keeps the meaning it had on the step it was cleared from
};

// What a walk back or forward asks of the editor.
enum class HistoryMove {
    None,        // nothing to go back or forward to
    UndoTyping,  // undo one step of the shown document's own typing history
    RedoTyping,  // redo one step of it
    Switch,      // show the current step's document: the current step changed
};

// The undo history of the editor: the documents the text has been, oldest first, and which of them is
// shown. A whole-text command adds a step holding its result's document, so going back is showing the
// previous document again, not rebuilding its text; typing (and a selection command) edits the shown
// document, which keeps those edits in its own typing history. Walking back first undoes the shown
// document's own edits, then shows the step before; walking forward redoes what walking back undid,
// then shows the next step. Any new edit or step drops the steps ahead of the current one.
//
// F4 and the undo button give back the text from before the last whole-text command: available on a
// command's result (and on a text cleared from it) until the text is typed over, they show the step the
// command was made from, and walking forward comes back.
//
// The history is bounded by memory: the owner sets each step's size, and the oldest steps go first once
// the total passes the limit; the current step and those after it are never dropped.
//
// `Document` is whatever the owner keeps for a step (movable); the history never looks inside it. This
// class knows nothing of the editor control, so it can be tested alone.
template <class Document>
class UndoHistory {
public:
    struct Step {
        Document document;
        uint64_t id = 0;                     // never reused
        uint64_t version = 0;                // new whenever the step's text is replaced where it stands
        std::optional<uint64_t> undoTarget;  // the step F4 goes back to
        bool typedOver = false;              // edited since it became a step: F4 given up
        int ownRedo = 0;                     // typing steps undone by walking back and not redone yet
        size_t bytes = 0;                    // memory the step's document takes (set by the owner)
    };

    explicit UndoHistory(Document first, size_t limitBytes) : limit_(limitBytes) { Reset(std::move(first)); }

    const Step& Current() const { return steps_[index_]; }
    Step& Current() { return steps_[index_]; }
    const Step& At(size_t index) const { return steps_[index]; }
    size_t Size() const { return steps_.size(); }
    size_t Index() const { return index_; }
    bool AtEnd() const { return index_ + 1 == steps_.size(); }

    // A new history of one step; gives back the documents it no longer holds.
    std::vector<Document> Reset(Document first) {
        std::vector<Document> dropped;
        for (Step& step : steps_) dropped.push_back(std::move(step.document));
        steps_.clear();
        steps_.push_back(NewStep(std::move(first)));
        index_ = 0;
        f4Used_ = false;
        return dropped;
    }

    // Adds a step after the current one, dropping those ahead of it; gives back the documents it dropped
    // (those ahead, and the oldest when the memory limit is passed).
    std::vector<Document> Push(Document document, StepOrigin origin, size_t bytes) {
        std::vector<Document> dropped = DropAhead();
        std::optional<uint64_t> target;
        if (origin == StepOrigin::Command) target = Current().id;
        if (origin == StepOrigin::Clear && UndoLastCommandAvailable()) target = Current().undoTarget;
        // The new step continues from the current step as it stands: redoing what was undone there is
        // no longer a step forward.
        Current().ownRedo = 0;
        Step step = NewStep(std::move(document));
        step.undoTarget = target;
        step.bytes = bytes;
        steps_.push_back(std::move(step));
        index_ = steps_.size() - 1;
        f4Used_ = false;
        Trim(dropped);
        return dropped;
    }

    // Replaces the current step's document where it stands (its text set as a whole, not a step);
    // gives back the document it held.
    Document ReplaceCurrent(Document document, size_t bytes) {
        Step& step = Current();
        std::swap(step.document, document);
        step.version = ++lastId_;
        step.ownRedo = 0;
        step.bytes = bytes;
        return document;
    }

    // The current document was edited (typing, a selection command): F4 is given up on it, and the
    // steps ahead are dropped. Gives back their documents.
    std::vector<Document> Edited() {
        Current().typedOver = true;
        Current().ownRedo = 0;
        return DropAhead();
    }

    // Ctrl+Z. `canUndoTyping`: whether the shown document has an edit of its own to undo.
    HistoryMove Back(bool canUndoTyping) {
        if (canUndoTyping) {
            ++Current().ownRedo;
            return HistoryMove::UndoTyping;
        }
        if (index_ == 0) return HistoryMove::None;
        --index_;
        f4Used_ = false;
        return HistoryMove::Switch;
    }

    // Ctrl+Y. `canRedoTyping`: whether the shown document has an undone edit to redo. Redoes what walking
    // back undid here; edits undone before the next step was made are passed over, since the next step
    // was made from the text without them (on the last step there is no next step: they are redone).
    HistoryMove Forward(bool canRedoTyping) {
        if (canRedoTyping && (Current().ownRedo > 0 || AtEnd())) {
            if (Current().ownRedo > 0) --Current().ownRedo;
            return HistoryMove::RedoTyping;
        }
        if (AtEnd()) return HistoryMove::None;
        ++index_;
        f4Used_ = false;
        return HistoryMove::Switch;
    }

    // Whether F4 and the undo button have a text to give back: the current step is a command's result
    // (or cleared from one), not typed over, not reached by F4 itself, and the step it goes back to is
    // still kept.
    bool UndoLastCommandAvailable() const {
        return !f4Used_ && !Current().typedOver && Current().undoTarget && IndexOf(*Current().undoTarget);
    }
    // The step F4 goes back to, when it is available.
    std::optional<size_t> UndoLastCommandTarget() const {
        if (!UndoLastCommandAvailable()) return std::nullopt;
        return IndexOf(*Current().undoTarget);
    }

    // F4: shows the step from before the last command (Switch), or does nothing (None).
    HistoryMove UndoLastCommand() {
        const std::optional<size_t> target = UndoLastCommandTarget();
        if (!target) return HistoryMove::None;
        index_ = *target;
        f4Used_ = true;
        return HistoryMove::Switch;
    }

    // The text was saved (or opened) as the current step holds it.
    void MarkSaved() { savedVersion_ = Current().version; }
    // Whether the current step holds the text last saved or opened, before its own edits.
    bool AtSavedVersion() const { return savedVersion_ && *savedVersion_ == Current().version; }

    size_t TotalBytes() const {
        size_t total = 0;
        for (const Step& step : steps_) total += step.bytes;
        return total;
    }
    size_t Limit() const { return limit_; }
    // Sets the memory limit; gives back the documents of the oldest steps dropped to keep it.
    std::vector<Document> SetLimit(size_t limitBytes) {
        limit_ = limitBytes;
        std::vector<Document> dropped;
        Trim(dropped);
        return dropped;
    }
    // Drops the oldest steps while the total passes the limit (after the owner changed a step's size).
    std::vector<Document> Trim() {
        std::vector<Document> dropped;
        Trim(dropped);
        return dropped;
    }

private:
    Step NewStep(Document document) {
        Step step;
        step.document = std::move(document);
        step.id = ++lastId_;
        step.version = step.id;
        return step;
    }

    std::optional<size_t> IndexOf(uint64_t id) const {
        for (size_t i = 0; i < steps_.size(); ++i) {
            if (steps_[i].id == id) return i;
        }
        return std::nullopt;
    }

    std::vector<Document> DropAhead() {
        std::vector<Document> dropped;
        while (steps_.size() > index_ + 1) {
            dropped.push_back(std::move(steps_.back().document));
            steps_.pop_back();
        }
        return dropped;
    }

    void Trim(std::vector<Document>& dropped) {
        size_t total = TotalBytes();
        while (total > limit_ && index_ > 0) {
            total -= steps_.front().bytes;
            dropped.push_back(std::move(steps_.front().document));
            steps_.pop_front();
            --index_;
        }
    }

    std::deque<Step> steps_;
    size_t index_ = 0;
    uint64_t lastId_ = 0;
    size_t limit_;
    bool f4Used_ = false;
    std::optional<uint64_t> savedVersion_;
};

}  // namespace vernalith
