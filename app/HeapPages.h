#pragma once

// The program's heap in large pages. A start fills a few megabytes of fresh heap (the scene's
// documents, objects' names and lists, the physics' pools); in 4 kB pages that is about a
// thousand page faults, each a trip into the system that zeroes one page, and as many pages to
// take apart at exit. Asked for 2 MB pages, the system zeroes one large page per 2 MB instead.
class HeapPages {
public:
    // Called once, before anything else of the program allocates much (a constructor of the
    // program's own runs first): from here on the heap grows in large steps that the system is
    // asked to back with large pages, and large blocks come from the heap too instead of a
    // mapping of their own each. Only a hint: where the system gives no large pages, or the
    // heap is not laid out as expected, nothing changes.
    static void UseLargePages();
};
