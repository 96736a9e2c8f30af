#pragma once
// CPageFullRead: the full read of one page of a list (its elements' field
// reads), done on a thread of its own while the caller takes the page and
// asks for the next one, or by the caller itself when it needs the page and
// no thread was started. The lines the read writes are held
// (WrenBase/LogHold.h) for the caller to write where a parse of the page
// writes them; an exception ends the read and is kept for the caller.
//
// A page holds it as its LAST member: the destructor waits for a read still
// running, which touches the page's other members, before those go.
//
//   struct PageStruct {
//       ...the answer, what the read fills...
//       CPageFullRead full{[this] { ReadEveryElement(); }, [this] { answer.reset(); }};
//   };
//   page.full.Start();   // where the page was fetched
//   ...
//   page.full.Finish();  // on the caller's thread: waits (or reads), writes
//                        // the lines, throws what the read threw

#include <exception>
#include <functional>
#include <thread>

#include "WrenBase/LogHold.h"

namespace Inventory {
namespace details {

class CPageFullRead {
public:
    using Step = std::function<void()>;

    // `read` reads the page, throwing to end the read; `spent` runs once it
    // is over, however it ended, where it ran (what the read no longer needs
    // goes back there: the answer's memory). `spent` must not throw.
    CPageFullRead(Step read, Step spent);
    ~CPageFullRead();
    CPageFullRead(const CPageFullRead&) = delete;
    CPageFullRead& operator=(const CPageFullRead&) = delete;

    // Starts the read on a thread of its own; when none can be had, Wait or
    // Finish does it.
    void Start();
    // Waits for the read, or does it here; its lines stay held.
    void Wait();
    // Wait, then writes the lines still held and throws what the read threw.
    void Finish();

    // The lines the read wrote: marked by the read, written by the caller.
    Wren::Base::CHeldLogLines& Lines() { return m_lines; }
    // What the read threw; null when it read to the end. Set once Wait returned.
    const std::exception_ptr& Failure() const { return m_failure; }

private:
    void Run();
    void Join();

    const Step m_read;
    const Step m_spent;
    bool m_done = false;
    Wren::Base::CHeldLogLines m_lines;
    std::exception_ptr m_failure;
    std::thread m_thread;  // last: joined before the members above go
};

}  // namespace details
}  // namespace Inventory
