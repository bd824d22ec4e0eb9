#pragma once
// The level file's text, indented with the file's own indentation (a tab, as Data::styledText writes,
// unless the file came with another, such as the level tools' three spaces) and keys in order,
// built from pieces: each level's content and info are kept as text of their own, so a save
// serialises only the levels that changed and the rest of the file comes out byte for byte as before.
// The whole text is joined from a small outline of the document (the pieces stand in it as markers)
// and the pieces, which are shared and never changed, so a writer thread can join them.
//
// Lifetime: owned by ToolsData. Main thread only, except fill(), which may run on any thread while
// nobody else touches this object.

#include <json/json.h>

#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class LevelFileText {
public:
    LevelFileText() { setIndent("\t"); }

    using Piece = std::shared_ptr<const std::string>;
    /// The text of a document in parts: the outline with markers, and the pieces the markers name.
    struct Parts {
        std::string outline;
        std::vector<Piece> pieces;
        /// Pieces still being made by a fill (index, name): join() waits for it and takes them there.
        std::vector<std::pair<std::size_t, std::string>> deferred;
        std::shared_ptr<const LevelFileText> source;
        std::shared_future<void> sourceReady;
        /// The whole text (any thread).
        std::string join() const;
    };

    /// The document's text in parts: pieces not known yet (new or changed levels) are serialised now,
    /// unless `fill` (a fill of the document as it was read, done when `ready` is) will have them.
    Parts parts(const Json::Value& doc, std::shared_ptr<const LevelFileText> fill = nullptr,
                std::shared_future<void> ready = {});
    /// The indentation of one level (the text is made again with it).
    void setIndent(const std::string& indent);
    const std::string& indent() const { return indent_; }
    /// The indentation a level file's text uses: that of its first indented line, "\t" when it has
    /// none that is all tabs or all spaces.
    static std::string indentOf(const std::string& head);
    /// One value's styled text with this indentation.
    std::string styled(const Json::Value& value) const;

    /// The whole text, equal to Data::styledText(doc) with the default indentation.
    std::string text(const Json::Value& doc) { return parts(doc).join(); }

    /// Serialises every level piece of `doc` not known yet (at load, off the main thread).
    void fill(const Json::Value& doc);
    /// Level `key` (its content and info) changed: its pieces are made again at the next save, and a
    /// fill under way no longer stands for it.
    void forget(const std::string& key);
    void forgetAll() {
        pieces_.clear();
        stale_.clear();
        outline_.clear();
    }
    /// The levels or the members around them changed (a level added, the list changed): the outline
    /// is made again at the next save.
    void forgetOutline() { outline_.clear(); }
    /// Takes the pieces of a finished fill of the document as it was read, but for levels changed since.
    void takeFill(const LevelFileText& fill);
    /// The piece called `name`, or null (any thread once nobody changes this object).
    Piece find(const std::string& name) const;
    /// The levels were renumbered: level i + 1 is now what level from[i] was (0: a level of its own);
    /// there were `before` levels.
    void renumber(const std::vector<int>& from, int before);
    /// How many pieces are known (for tests and the log).
    std::size_t pieceCount() const { return pieces_.size(); }

private:
    /// "c" + key for a level's content, "i" + key for its info.
    static std::string pieceName(char section, const std::string& key) { return section + key; }
    Piece pieceOf(const std::string& name, const Json::Value& value);

    /// How the writer sets an object three levels deep (a level) apart from the same object alone:
    /// what comes before its brace, and the indentation added to each of its lines.
    struct Nesting {
        std::string before, indent;
    };
    Nesting nesting_;
    std::string indent_;
    std::map<std::string, Piece> pieces_;
    std::set<std::string> stale_; // pieces forgotten while a fill was under way
    // The last outline and the piece (name, section, level key) each of its markers stands for.
    struct Slot {
        std::string name;
        bool content;
        std::string key;
    };
    std::string outline_;
    std::vector<Slot> slots_;
};
