#pragma once
// The update server's answer: '+' and then the news to show; anything else
// says nothing usable. The text comes from outside and is only ever shown.

class UpdateReply
{
public:
    // The text after the '+', as sent; null for a null reply or any other.
    static const char* NewsOf(const char* reply);
};
