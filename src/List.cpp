/*
 * Keeps nodes in circular doubly linked rings. A lone node points to itself, which is how attach
 * tells that a node is free. Each walk starts at head and stops when it comes back round to it. A
 * ListGroup draws and updates its lists in the order they were added.
 */
#include "List.h"

#include "Logfile.h"

#include <GL/gl.h>

Node::Node() : name("NoName"), prev(this), next(this), visible(true), is3D(false) {}

Node::~Node() {
    prev = nullptr;
    next = nullptr;
}

void Node::draw() {}

void Node::update(float) {}

void Node::setName(const char* newName) {
    name = newName;
}

List::List(Node* first) : head(first) {}

List::List() : head(new Node()) {}

// Inserts n just before head, so it becomes the last node of the ring; a node that is already
// linked is refused with a log line.
void List::attach(Node* n) {
    if (n->next != n) {
        Logfile::getInstance()->write("Tried to attach a Node to a List... Node already is attached!!!");
        return;
    }
    head->prev->next = n;
    n->prev = head->prev;
    head->prev = n;
    n->next = head;
}

void List::detach(Node* n) {
    if (count() <= 1) {
        return;
    }
    n->prev->next = n->next;
    n->next->prev = n->prev;
    head = n->next;
}

int List::count() const {
    int n = 0;
    const Node* node = head;
    do {
        ++n;
        node = node->next;
    } while (node != head);
    return n;
}

void List::draw() {
    Node* node = head;
    do {
        // Each node gets its own push and pop, so its transforms don't reach the next node.
        glPushMatrix();
        if (node->visible) {
            node->draw();
        }
        glPopMatrix();
        node = node->next;
    } while (node != head);
}

void List::update(float dt) {
    Node* node = head;
    do {
        Node* const saved = node->next;
        node->update(dt);
        node = saved;
    } while (node != head);
}

// Index 0 is head; an index that wraps past the end gives null.
Node* List::get(int i) const {
    Node* node = head;
    for (int step = 0; step < i; ++step) {
        node = node->next;
        if (node == head) {
            return nullptr;
        }
    }
    return node;
}

void ListGroup::add(const List& list) {
    lists.push_back(list);
}

void ListGroup::draw() {
    for (List& list : lists) {
        list.draw();
    }
}

void ListGroup::update(float dt) {
    for (List& list : lists) {
        list.update(dt);
    }
}
