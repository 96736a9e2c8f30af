#pragma once
// CTask: one unit of work for a message loop or a thread pool.
//
// Loops take tasks as std::shared_ptr<CTask>, call Exec() once on their thread
// and drop their reference when Exec returns. A task needs no loop: code may
// also call Exec() directly on a task it owns. A task that carries its
// parameters in place (a factory's payload task) hands out shares of itself,
// so it must be held by a std::shared_ptr, as the factory makes it.
// Exec() reports failure by its own means; it must not throw (a loop catches
// and drops an escaping exception so that its thread survives).

#include <memory>
#include <type_traits>
#include <utility>

namespace Wren {
namespace Base {

class CTask {
public:
    virtual ~CTask() = default;
    virtual void Exec() = 0;

protected:
    CTask() = default;
    CTask(const CTask&) = default;
    CTask& operator=(const CTask&) = default;
};

namespace details {

template <typename Function>
class CFunctionTask final : public CTask {
public:
    explicit CFunctionTask(Function function) : m_function(std::move(function)) {}
    void Exec() override { m_function(); }

private:
    Function m_function;
};

}  // namespace details

// A task that calls `function()` (a lambda or any callable without arguments).
template <typename Function>
std::shared_ptr<CTask> MakeTask(Function&& function) {
    using Stored = std::decay_t<Function>;
    return std::make_shared<details::CFunctionTask<Stored>>(std::forward<Function>(function));
}

}  // namespace Base
}  // namespace Wren
