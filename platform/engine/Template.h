#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine
{

class Engine;
class SceneObject;

/// A named factory that builds a fresh object tree. Creating a copy of a template runs the
/// factory, then puts the tree into the world; a template's tree is stored active.
class Template
{
public:
    /// The factory creates objects with Engine::CreateObject and returns the root.
    using Builder = std::function<SceneObject*(Engine&)>;

    Template(std::string name, Builder builder) : m_name(std::move(name)), m_builder(std::move(builder)) {}

    const std::string& Name() const { return m_name; }

private:
    friend class Engine;
    std::string m_name;
    Builder m_builder;
};

/// A template whose root carries a component of type T: what a field typed "template of T" holds.
/// Copies compare equal when they name the same template.
template <class T> class TemplateRef
{
public:
    TemplateRef() = default;
    TemplateRef(std::nullptr_t) {}
    explicit TemplateRef(std::shared_ptr<const Template> t) : m_template(std::move(t)) {}

    const Template* Get() const { return m_template.get(); }
    explicit operator bool() const { return static_cast<bool>(m_template); }
    bool operator==(const TemplateRef& o) const { return m_template == o.m_template; }

private:
    std::shared_ptr<const Template> m_template;
};

/// Makes a shared template (templates are shared by every field that names them).
inline std::shared_ptr<const Template> MakeTemplate(std::string name, Template::Builder builder)
{
    return std::make_shared<const Template>(std::move(name), std::move(builder));
}

} // namespace engine
