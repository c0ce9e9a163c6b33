#pragma once

// Base of the program's global services: one instance of T, made on first use and kept until the
// process ends. It is never deleted, so a service may be used from anywhere up to exit.
template <typename T>
class Singleton {
public:
    virtual ~Singleton() {}

    static T* getInstance() {
        if (instance == nullptr) {
            instance = new T();
        }
        return instance;
    }

protected:
    Singleton() {}

private:
    static T* instance;
};

template <typename T>
T* Singleton<T>::instance = nullptr;
