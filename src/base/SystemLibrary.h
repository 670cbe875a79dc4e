#pragma once
// A library of the system loaded by its name when first needed rather than linked with the
// program (PortAudio, minizip), with its functions looked up one by one. A failure is said on
// the olvane.modules category. The library is never unloaded.

namespace olvane {

class SystemLibrary {
public:
    // soname: "libportaudio.so.2". global: its symbols (and those of the libraries it brings)
    // can be looked up by name from anywhere in the process.
    SystemLibrary(const char* soname, bool global);

    bool Loaded() const { return handle_ != nullptr; }
    // function: the named function of the library; false, and said, when it is missing.
    template <typename F>
    bool Resolve(const char* name, F& function) const {
        function = reinterpret_cast<F>(Symbol(name));
        return function != nullptr;
    }

private:
    void* Symbol(const char* name) const;

    const char* soname_;
    void* handle_;
};

}  // namespace olvane
