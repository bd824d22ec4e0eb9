/*
 * Turns a level document into text while rendering again only the levels whose text is not cached.
 * parts splits it into an outline, in which a marker string with an index stands for each level,
 * and a list of pieces; Parts::join puts the pieces back in place of the markers. A second
 * LevelFileText can render the levels through fill, with parts deferring to it and takeFill
 * merging its pieces in. The cache is keyed by name and not by content, so a changed level must be
 * forgotten before the next parts.
 */
#include "editor/LevelFileText.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {
// How a marker string starts in the outline's text: the escaped control character that no level
// text holds.
const std::string& markerStart() {
    static const std::string start = [] {
        std::string t =
            Json::Value("\x01").toStyledString(); // "\u0001" and a line break, whatever the indent
        // Cut before the closing quote but kept with the opening one, so the index digits follow
        // directly and replacing a marker takes its quotes away too.
        return t.substr(0, t.find_last_of('"'));
    }();
    return start;
}

bool levelSections(const Json::Value& doc, const Json::Value*& content, const Json::Value*& info) {
    content = info = nullptr;
    if (!doc.isObject()) return false;
    const Json::Value* link = doc.find("link", "link" + 4);
    if (!link || !link->isObject()) return false;
    content = link->find("content", "content" + 7);
    info = link->find("info", "info" + 4);
    if (content && !content->isObject()) content = nullptr;
    if (info && !info->isObject()) info = nullptr;
    // One section is enough, so callers must expect the other to be null.
    return content || info;
}
} // namespace

std::string LevelFileText::Parts::join() const {
    std::size_t size = outline.size();
    for (const Piece& p : pieces) size += p ? p->size() : 0;
    std::vector<Piece> all = pieces;
    if (!deferred.empty()) {
        // The fill may still be adding pieces until the future is ready, so no lookup may come
        // before this wait.
        sourceReady.wait();
        for (const auto& [index, name] : deferred) {
            Piece p = source ? source->find(name) : nullptr;
            if (!p) tw::logLine("---*** level file text: no piece %s from the fill ***---", name.c_str());
            all[index] = p ? p : std::make_shared<const std::string>("{}");
        }
        size = outline.size();
        for (const Piece& p : all) size += p->size();
    }
    std::string out;
    out.reserve(size);
    const std::string& start = markerStart();
    std::size_t at = 0;
    for (;;) {
        std::size_t m = outline.find(start, at);
        if (m == std::string::npos) break;
        std::size_t digits = m + start.size();
        std::size_t end = outline.find('"', digits);
        const std::size_t index = std::strtoul(outline.c_str() + digits, nullptr, 10);
        if (end == std::string::npos || index >= all.size()) break;
        out.append(outline, at, m - at);
        out += *all[index];
        at = end + 1;
    }
    out.append(outline, at, std::string::npos);
    return out;
}

std::string LevelFileText::indentOf(const std::string& head) {
    // The first indented line with text decides: an opening brace followed by a line of four
    // spaces and "link" gives four spaces. Mixed blanks or more than 8 of them fall back to a tab,
    // as does a head with no such line.
    for (std::size_t at = head.find('\n'); at != std::string::npos; at = head.find('\n', at + 1)) {
        const std::size_t text = head.find_first_not_of(" \t", at + 1);
        if (text == std::string::npos || text == at + 1 || head[text] == '\n' || head[text] == '\r') continue;
        const std::string lead = head.substr(at + 1, text - at - 1);
        const bool tabs = lead.find_first_not_of('\t') == std::string::npos;
        const bool spaces = lead.find_first_not_of(' ') == std::string::npos;
        return (tabs || spaces) && lead.size() <= 8 ? lead : std::string("\t");
    }
    return "\t";
}

std::string LevelFileText::styled(const Json::Value& value) const {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = indent_;
    return Json::writeString(builder, value) + "\n";
}

void LevelFileText::setIndent(const std::string& indent) {
    // An empty nesting_.indent means no nesting has been learnt yet, so the first call goes on
    // even when the indent is unchanged.
    if (indent == indent_ && !nesting_.indent.empty()) return;
    indent_ = indent;
    // Everything cached carries the old indent in its text, so it all goes.
    pieces_.clear();
    stale_.clear();
    outline_.clear();
    // Learnt once from a small document, so the pieces match whatever the writer does.
    Json::Value probe, alone;
    alone["a"] = 1;
    probe["link"]["content"]["1"] = alone;
    const std::string full = styled(probe), own = styled(alone);
    const std::size_t key = full.find("\"1\"");
    const std::size_t colon = full.find(':', key);
    const std::size_t value = full.find_first_not_of(' ', colon + 1);
    const std::size_t brace = full.find('{', value);
    // Whatever the writer puts between the blanks after the colon and the brace, such as a line
    // break and its indent. The piece has to bring it, because the outline's marker stands on the
    // same line as the name.
    nesting_.before = full.substr(value, brace - value);
    auto spaceBefore = [](const std::string& t) {
        const std::size_t a = t.find("\"a\"");
        const std::size_t line = t.rfind('\n', a);
        return t.substr(line + 1, a - line - 1);
    };
    const std::string deep = spaceBefore(full), flat = spaceBefore(own);
    // With tabs, "a" stands four deep in the full document and one deep alone, so a piece's lines
    // need three tabs more.
    nesting_.indent = deep.substr(0, deep.size() - flat.size());
}

LevelFileText::Piece LevelFileText::pieceOf(const std::string& name, const Json::Value& value) {
    auto it = pieces_.find(name);
    if (it != pieces_.end()) return it->second;
    // The value's own styled text, moved in to the depth it stands at in the file.
    const std::string own = styled(value);
    std::string_view body(own);
    while (!body.empty() && body.back() == '\n') body.remove_suffix(1);
    const Nesting& n = nesting_;
    std::string text;
    text.reserve(own.size() + own.size() / 3);
    // A value on one line ("{}") follows its name directly.
    if (body.find('\n') != std::string_view::npos) text += n.before;
    // Line breaks inside JSON strings are escaped, so the ones met here are layout and can take
    // the indent.
    for (char ch : body) {
        text += ch;
        if (ch == '\n') text += n.indent;
    }
    Piece piece = std::make_shared<const std::string>(std::move(text));
    pieces_.emplace(name, piece);
    return piece;
}

LevelFileText::Parts LevelFileText::parts(const Json::Value& doc, std::shared_ptr<const LevelFileText> fill,
                                          std::shared_future<void> ready) {
    Parts parts;
    parts.source = std::move(fill);
    parts.sourceReady = std::move(ready);
    const Json::Value *content, *info;
    if (!levelSections(doc, content, info)) {
        parts.outline = styled(doc);
        return parts;
    }
    // Tries the cache, then the fill, then renders on the spot. A deferred piece leaves a null in
    // its place for join to replace; a stale name is rendered here because the fill may hold the
    // level's text from before its change. Each branch pushes exactly one entry, which keeps the
    // indexes in step with the markers.
    auto addPiece = [&](const std::string& piece, const Json::Value& value) {
        if (auto known = pieces_.find(piece); known != pieces_.end()) {
            parts.pieces.push_back(known->second);
        } else if (parts.source && !stale_.count(piece)) {
            parts.deferred.emplace_back(parts.pieces.size(), piece);
            parts.pieces.push_back(nullptr);
        } else {
            parts.pieces.push_back(pieceOf(piece, value));
        }
    };
    if (!outline_.empty()) {
        // Nothing around the levels changed since the last save: its outline stands.
        parts.outline = outline_;
        // slots_ was filled in marker order, so walking it gives each piece the index its marker
        // names.
        for (const Slot& slot : slots_) {
            const Json::Value* section = slot.content ? content : info;
            const Json::Value* value =
                section ? section->find(slot.key.data(), slot.key.data() + slot.key.size()) : nullptr;
            if (!value || !value->isObject()) {
                // With outline_ empty the repeated call takes the rebuild below, so this recurses
                // once at most.
                outline_.clear();
                return this->parts(doc, parts.source, parts.sourceReady);
            }
            addPiece(slot.name, *value);
        }
        return parts;
    }
    slots_.clear();
    // The outline: the document with each level's content and info replaced by a marker.
    Json::Value outline(Json::objectValue);
    // Json::Value keeps members sorted by name, so adding link after the rest does not change its
    // place in the text.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.name() != "link") outline[it.name()] = *it;
    const Json::Value& link = doc["link"];
    Json::Value& outLink = outline["link"];
    outLink = Json::Value(Json::objectValue);
    for (auto it = link.begin(); it != link.end(); ++it) {
        const std::string name = it.name();
        const bool levels = (name == "content" && content) || (name == "info" && info);
        if (!levels) {
            outLink[name] = *it;
            continue;
        }
        const char section = name == "content" ? 'c' : 'i';
        Json::Value& out = outLink[name];
        out = Json::Value(Json::objectValue);
        for (auto lv = it->begin(); lv != it->end(); ++lv) {
            if (!lv->isObject()) {
                out[lv.name()] = *lv;
                continue;
            }
            const std::string piece = pieceName(section, lv.name());
            // The index is the list's size before addPiece appends to it, so the marker must be
            // made first.
            out[lv.name()] = "\x01" + std::to_string(parts.pieces.size());
            slots_.push_back(Slot{piece, section == 'c', lv.name()});
            addPiece(piece, *lv);
        }
    }
    parts.outline = styled(outline);
    outline_ = parts.outline;
    return parts;
}

void LevelFileText::fill(const Json::Value& doc) {
    const Json::Value *content, *info;
    if (!levelSections(doc, content, info)) return;
    for (const auto& [section, values] : {std::pair{'c', content}, std::pair{'i', info}}) {
        if (!values) continue;
        for (auto lv = values->begin(); lv != values->end(); ++lv)
            if (lv->isObject()) pieceOf(pieceName(section, lv.name()), *lv);
    }
}

void LevelFileText::forget(const std::string& key) {
    for (char section : {'c', 'i'}) {
        pieces_.erase(pieceName(section, key));
        // Erasing alone would not do: the mark also keeps a fill begun before the change from
        // bringing the old text back.
        stale_.insert(pieceName(section, key));
    }
}

void LevelFileText::takeFill(const LevelFileText& fill) {
    if (fill.indent_ != indent_) return; // made for another layout
    // emplace leaves a piece that is already here alone, so the fill only adds what is lacking.
    for (const auto& [name, piece] : fill.pieces_)
        if (!stale_.count(name)) pieces_.emplace(name, piece);
    stale_.clear();
}

LevelFileText::Piece LevelFileText::find(const std::string& name) const {
    auto it = pieces_.find(name);
    return it == pieces_.end() ? nullptr : it->second;
}

void LevelFileText::renumber(const std::vector<int>& from, int before) {
    // Only the levels whose number changed take other pieces; those past the new end go.
    std::vector<std::pair<std::string, Piece>> moved;
    // from[i] is the old number of the level now at i + 1, or 0 for a new one. With {2, 1, 3} and
    // before 3, levels 1 and 2 swap and 3 is skipped. Pieces are gathered before any is written or
    // forgotten, so a swap does not overwrite its own source.
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (from[i] == static_cast<int>(i) + 1) continue;
        const std::string to = std::to_string(i + 1), old = std::to_string(from[i]);
        for (char section : {'c', 'i'})
            moved.emplace_back(pieceName(section, to), from[i] > 0 ? find(pieceName(section, old)) : nullptr);
    }
    for (int k = static_cast<int>(from.size()) + 1; k <= before; ++k) forget(std::to_string(k));
    for (auto& [name, piece] : moved) {
        // A null piece erases the name, so the next parts does not give this level the text of the
        // one that had its number before.
        if (piece)
            pieces_[name] = std::move(piece);
        else
            pieces_.erase(name);
    }
    stale_.clear();
    // The outline stands while the levels are the same ones in another order.
    if (static_cast<int>(from.size()) != before || std::count(from.begin(), from.end(), 0) > 0)
        outline_.clear();
}
