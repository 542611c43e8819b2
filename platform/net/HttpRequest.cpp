/*
 * Builds requests and form parts from moved-in strings and copied text, leaving whatever a factory
 * does not set at its default.
 */
#include "platform/net/HttpRequest.h"

namespace Platform {

HttpFormPart HttpFormPart::Field(std::string name, std::string_view value)
{
    // fileName stays empty, which is what marks the part as a plain field.
    HttpFormPart part;
    part.name = std::move(name);
    part.data.assign(value.begin(), value.end());
    return part;
}

HttpFormPart HttpFormPart::File(std::string name, std::string fileName, std::vector<std::uint8_t> data,
                                std::string contentType)
{
    HttpFormPart part;
    part.name = std::move(name);
    part.fileName = std::move(fileName);
    part.data = std::move(data);
    part.contentType = std::move(contentType);
    return part;
}

HttpRequest HttpRequest::Get(std::string url)
{
    // The method keeps its default, GET.
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

HttpRequest HttpRequest::Post(std::string url, std::string_view body, std::string contentType)
{
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.SetBodyText(body);
    // An empty type adds no Content-Type field at all, rather than one with an empty value.
    if (!contentType.empty())
        request.headers.Add("Content-Type", std::move(contentType));
    return request;
}

} // namespace Platform
