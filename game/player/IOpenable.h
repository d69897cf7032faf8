#pragma once

// A carried object that opens and closes (a delivered box). The hands' OPEN and CLOSE act
// through it.
class IOpenable {
public:
    virtual ~IOpenable() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool IsOpened() = 0;
};
