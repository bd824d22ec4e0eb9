#include "InputRecorder.h"

#include "InputScript.h"

#include "engine/base/Log.h"

#include <algorithm>

InputRecorder::InputRecorder(int64_t clock, const std::vector<std::string>& flags) {
    text_ = InputScript::formatHelp();
    text_ += InputScript::formatClock(clock) + '\n';
    text_ += InputScript::formatFlags(flags) + '\n';
}

InputRecorder::~InputRecorder() = default;

bool InputRecorder::openFile(const std::string& path, std::string& error) {
    file_.open(path, std::ios::binary | std::ios::trunc);
    if (!file_) {
        error = "cannot write the file";
        return false;
    }
    file_ << text_;
    file_.flush();
    if (!file_) {
        error = "cannot write the file";
        file_.close();
        return false;
    }
    path_ = path;
    return true;
}

void InputRecorder::append(const std::string& line) {
    text_ += line;
    text_ += '\n';
    if (!file_.is_open() || writeFailed_) return;
    file_ << line << '\n';
    file_.flush();
    if (!file_) {
        writeFailed_ = true;
        tw::tellLine("record: writing %s failed; the recording stops here", path_.c_str());
    }
}

void InputRecorder::record(InputKind kind, int id, tw::Point at) {
    if (closed_) return;
    InputEvent e;
    e.frame = frame_;
    e.kind = kind;
    if (e.hasPoint()) {
        e.id = id;
        e.at = at;
    }
    append(InputScript::formatEvent(e));
    ++events_;
    lastEventFrame_ = frame_;
}

void InputRecorder::close(long lastFrame) {
    if (closed_) return;
    closed_ = true;
    // A run that drew nothing has no end frame. An event that ended the run (the back key) came
    // before a frame that never ran; the end line still may not come before it.
    if (lastFrame > 0) append("end " + std::to_string(std::max(lastFrame, lastEventFrame_)));
    if (file_.is_open()) file_.close();
}
