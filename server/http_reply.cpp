#include "server/http_reply.h"

#include "platform/text_pieces.h"

namespace server {

namespace {

std::string_view StatusText(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 206:
      return "Partial Content";
    case 301:
      return "Moved Permanently";
    case 304:
      return "Not Modified";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 414:
      return "URI Too Long";
    case 416:
      return "Range Not Satisfiable";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 503:
      return "Service Unavailable";
    case 505:
      return "HTTP Version Not Supported";
    default:
      return "Error";
  }
}

void AppendTwoDigits(std::string& text, std::uint32_t value) {
  text += static_cast<char>('0' + value / 10);
  text += static_cast<char>('0' + value % 10);
}

}  // namespace

std::string HttpDate(std::uint32_t now) {
  constexpr std::string_view kWeekdays = "ThuFriSatSunMonTueWed";  // 1 January 1970 was a Thursday
  constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const std::uint32_t days = now / 86400;
  const std::uint32_t seconds = now % 86400;
  // The civil date of a day count, counted in 400-year eras from 1 March 0000 (H. Hinnant's
  // days-to-civil algorithm), in unsigned 32-bit arithmetic.
  const std::uint32_t shifted = days + 719468;
  const std::uint32_t era = shifted / 146097;
  const std::uint32_t dayOfEra = shifted - era * 146097;
  const std::uint32_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::uint32_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::uint32_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  const std::uint32_t day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
  const std::uint32_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
  const std::uint32_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  std::string date(kWeekdays.substr(std::size_t{days % 7} * 3, 3));
  date += ", ";
  AppendTwoDigits(date, day);
  date += ' ';
  date += kMonths.substr(std::size_t{month - 1} * 3, 3);
  date += ' ';
  platform::AppendDecimal(date, year);
  date += ' ';
  AppendTwoDigits(date, seconds / 3600);
  date += ':';
  AppendTwoDigits(date, seconds / 60 % 60);
  date += ':';
  AppendTwoDigits(date, seconds % 60);
  date += " GMT";
  return date;
}

void StartHead(HttpReply& reply, std::uint32_t now) {
  reply.head = "HTTP/1.1 ";
  platform::AppendDecimal(reply.head, reply.status);
  reply.head += ' ';
  reply.head += StatusText(reply.status);
  reply.head += "\r\nDate: ";
  reply.head += HttpDate(now);
  reply.head +=
      "\r\nX-Content-Type-Options: nosniff\r\nReferrer-Policy: same-origin\r\n"
      "Cross-Origin-Resource-Policy: same-origin\r\n";
}

void AddField(HttpReply& reply, std::string_view name, std::string_view value) {
  reply.head += name;
  reply.head += ": ";
  reply.head += value;
  reply.head += "\r\n";
}

void EndHead(HttpReply& reply, std::int64_t contentLength) {
  reply.head += "Content-Length: ";
  platform::AppendDecimal(reply.head, contentLength);
  reply.head += reply.closeAfter ? "\r\nConnection: close\r\n\r\n" : "\r\n\r\n";
}

HttpReply TextReply(int status, std::string_view text, bool withBody, bool close, std::uint32_t now) {
  HttpReply reply;
  reply.status = status;
  reply.closeAfter = close;
  reply.page = text;
  reply.page += '\n';
  StartHead(reply, now);
  AddField(reply, "Content-Type", "text/plain; charset=utf-8");
  AddField(reply, "Cache-Control", "no-cache");
  if (status == 405) AddField(reply, "Allow", "GET, HEAD");
  EndHead(reply, static_cast<std::int64_t>(reply.page.size()));
  reply.bodyLength = withBody ? static_cast<std::int64_t>(reply.page.size()) : 0;
  return reply;
}

}  // namespace server
