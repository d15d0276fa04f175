#pragma once
// A call into a platform service (text, presenting, controls) marks itself
// for its duration. What the service does inside, including the memory the
// toolkit behind it takes and gives back, is the platform's business, as it
// was the system's for the programs this layer stands in for; a test that
// counts the memory a program takes per frame leaves such calls aside and
// counts everything else.
namespace plat {

inline thread_local int serviceCallDepth = 0;

class ServiceCall {
public:
    ServiceCall() { ++serviceCallDepth; }
    ~ServiceCall() { --serviceCallDepth; }
    ServiceCall(const ServiceCall&) = delete;
    ServiceCall& operator=(const ServiceCall&) = delete;
};

} // namespace plat
