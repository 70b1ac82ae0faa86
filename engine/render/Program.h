// GPU programs from GLSL ES 1.00 sources, and program states that carry uniform values.
// Attributes are bound before linking at fixed locations: "a_position" 0, "a_color" 1, "a_texCoord" 2.
// Standard uniforms every program may use: "u_mvp" (mat4) and "u_texture" (sampler2D, unit 0).
// A program state is shared by all the nodes that should change together: setting a uniform on it
// changes every one of them.
#pragma once

#include "engine/core/Ref.h"

#include <map>
#include <string>

namespace lx {

class Program : public Ref {
  public:
    // Reads both sources through the FileReader, compiles and links; null with a diagnostic naming the
    // file and the GL log on failure. Under the null renderer sources are read but nothing is compiled.
    static Program* createFromFiles(const std::string& vertexFile, const std::string& fragmentFile);
    static Program* createFromSource(const std::string& vertexSource, const std::string& fragmentSource,
                                     const std::string& nameForErrors);
    bool initFromSource(const std::string& vs, const std::string& fs, const std::string& name);
    bool init(const std::string& vs, const std::string& fs, const std::string& name) {
        return initFromSource(vs, fs, name);
    }
    unsigned getHandle() const { return handle_; }
    int uniformLocation(const std::string& name) const; // -1 when absent
    const std::string& getName() const { return name_; }
    ~Program() override;

    // The plain textured program (position, colour, texture modulated by colour).
    static Program* defaultProgram();

  private:
    unsigned handle_ = 0;
    std::string name_;
    mutable std::map<std::string, int> locations_;
};

class ProgramState : public Ref {
  public:
    static ProgramState* create(Program* program);
    bool init(Program* program);
    Program* getProgram() const { return program_; }
    void setUniformFloat(const std::string& name, float value);
    void setUniformInt(const std::string& name, int value);
    float getUniformFloat(const std::string& name, float fallback = 0) const;
    int getUniformInt(const std::string& name, int fallback = 0) const;
    // Uploads the values to the bound program (renderer-internal).
    void apply() const;
    ~ProgramState() override;

  private:
    Program* program_ = nullptr;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
};

} // namespace lx
