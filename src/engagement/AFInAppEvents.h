/*
 * Gathers the attribution service's fixed strings as compile-time constants, so a mistyped
 * identifier fails to compile where a mistyped literal would go unnoticed. Each constant is a view
 * of a string literal, which lives as long as the program, so a copied view stays valid anywhere.
 * Event names and parameter names share one class and one type, so the compiler cannot tell one
 * kind from the other. The All array repeats the constants in declaration order for code that
 * needs to walk the set. There is no mutable state and no order of calls.
 */
#pragma once

#include <array>
#include <string_view>

namespace Orvane::Analytics {

// The attribution service's predefined event and parameter names.
class AFInAppEvents final {
public:
    // A declaration such as "AFInAppEvents names;" does not compile. The constants are reached
    // through the class itself, as in AFInAppEvents::PURCHASE.
    AFInAppEvents() = delete;

    // Static constexpr members are implicitly inline, so many source files can include this header
    // without a separate definition elsewhere. An identifier can be renamed together with its
    // uses, but the text belongs to the service and has to match its spelling exactly.
    static constexpr std::string_view LEVEL_ACHIEVED = "af_level_achieved";
    static constexpr std::string_view ADD_PAYMENT_INFO = "af_add_payment_info";
    static constexpr std::string_view ADD_TO_CART = "af_add_to_cart";
    // The text joins the last two words, "af_add_to_wishlist" and not "af_add_to_wish_list".
    // Lower-casing an identifier and adding "af_" is therefore no way to derive the text.
    static constexpr std::string_view ADD_TO_WISH_LIST = "af_add_to_wishlist";
    static constexpr std::string_view COMPLETE_REGISTRATION = "af_complete_registration";
    static constexpr std::string_view TUTORIAL_COMPLETION = "af_tutorial_completion";
    static constexpr std::string_view INITIATED_CHECKOUT = "af_initiated_checkout";
    static constexpr std::string_view PURCHASE = "af_purchase";
    static constexpr std::string_view RATE = "af_rate";
    static constexpr std::string_view SEARCH = "af_search";
    // The identifier is singular, the text plural.
    static constexpr std::string_view SPENT_CREDIT = "af_spent_credits";
    static constexpr std::string_view ACHIEVEMENT_UNLOCKED = "af_achievement_unlocked";
    static constexpr std::string_view CONTENT_VIEW = "af_content_view";
    static constexpr std::string_view TRAVEL_BOOKING = "af_travel_booking";
    static constexpr std::string_view SHARE = "af_share";
    static constexpr std::string_view INVITE = "af_invite";
    static constexpr std::string_view LOGIN = "af_login";
    static constexpr std::string_view RE_ENGAGE = "af_re_engage";
    static constexpr std::string_view UPDATE = "af_update";
    static constexpr std::string_view OPENED_FROM_PUSH_NOTIFICATION = "af_opened_from_push_notification";
    static constexpr std::string_view LOCATION_CHANGED = "af_location_changed";
    static constexpr std::string_view LOCATION_COORDINATES = "af_location_coordinates";
    static constexpr std::string_view ORDER_ID = "af_order_id";
    // "af_level" is also the start of "af_level_achieved", just as "af_search" starts
    // "af_search_string". Names have to be compared whole, because a prefix test would match both.
    static constexpr std::string_view LEVEL = "af_level";
    static constexpr std::string_view SCORE = "af_score";
    static constexpr std::string_view SUCCESS = "af_success";
    // A different key from REVENUE, so a value stored under one is not found under the other.
    static constexpr std::string_view PRICE = "af_price";
    static constexpr std::string_view CONTENT_TYPE = "af_content_type";
    static constexpr std::string_view CONTENT_ID = "af_content_id";
    static constexpr std::string_view CONTENT_LIST = "af_content_list";
    static constexpr std::string_view CURRENCY = "af_currency";
    static constexpr std::string_view QUANTITY = "af_quantity";
    static constexpr std::string_view REGSITRATION_METHOD = "af_registration_method";
    static constexpr std::string_view PAYMENT_INFO_AVAILIBLE = "af_payment_info_available";
    static constexpr std::string_view MAX_RATING_VALUE = "af_max_rating_value";
    static constexpr std::string_view RATING_VALUE = "af_rating_value";
    static constexpr std::string_view SEARCH_STRING = "af_search_string";
    // The A and B names are independent strings. Nothing here ties A to B or fixes the format of
    // the values.
    static constexpr std::string_view DATE_A = "af_date_a";
    static constexpr std::string_view DATE_B = "af_date_b";
    static constexpr std::string_view DESTINATION_A = "af_destination_a";
    static constexpr std::string_view DESTINATION_B = "af_destination_b";
    static constexpr std::string_view DESCRIPTION = "af_description";
    // The upper case keeps this identifier apart from the keyword "class", which could not name a
    // member.
    static constexpr std::string_view CLASS = "af_class";
    static constexpr std::string_view EVENT_START = "af_event_start";
    static constexpr std::string_view EVENT_END = "af_event_end";
    // Latitude and longitude are shortened in the text to "af_lat" and "af_long", so here too the
    // identifier does not spell out the value.
    static constexpr std::string_view LATITUDE = "af_lat";
    static constexpr std::string_view LONGTITUDE = "af_long";
    static constexpr std::string_view CUSTOMER_USER_ID = "af_customer_user_id";
    static constexpr std::string_view VALIDATED = "af_validated";
    static constexpr std::string_view REVENUE = "af_revenue";
    static constexpr std::string_view RECEIPT_ID = "af_receipt_id";
    // The ten numbered names have no zero padding. "af_param_1" is thus a prefix of "af_param_10",
    // and in plain text order "af_param_10" comes before "af_param_2".
    static constexpr std::string_view PARAM_1 = "af_param_1";
    static constexpr std::string_view PARAM_2 = "af_param_2";
    static constexpr std::string_view PARAM_3 = "af_param_3";
    static constexpr std::string_view PARAM_4 = "af_param_4";
    static constexpr std::string_view PARAM_5 = "af_param_5";
    static constexpr std::string_view PARAM_6 = "af_param_6";
    static constexpr std::string_view PARAM_7 = "af_param_7";
    static constexpr std::string_view PARAM_8 = "af_param_8";
    static constexpr std::string_view PARAM_9 = "af_param_9";
    static constexpr std::string_view PARAM_10 = "af_param_10";

    // The size is written by hand and must follow the list: 61 entries, from index 0
    // (LEVEL_ACHIEVED) to index 60 (PARAM_10). One entry too many does not compile, but a size of
    // 62 with 61 entries does, and leaves an empty view at the end. A constant declared above and
    // not listed here goes unreported. The array must stay below the constants, because its
    // initialiser can use only names already declared. The order is not alphabetical, so a binary
    // search over it would miss entries.
    static constexpr std::array<std::string_view, 61> All{LEVEL_ACHIEVED,
                                                          ADD_PAYMENT_INFO,
                                                          ADD_TO_CART,
                                                          ADD_TO_WISH_LIST,
                                                          COMPLETE_REGISTRATION,
                                                          TUTORIAL_COMPLETION,
                                                          INITIATED_CHECKOUT,
                                                          PURCHASE,
                                                          RATE,
                                                          SEARCH,
                                                          SPENT_CREDIT,
                                                          ACHIEVEMENT_UNLOCKED,
                                                          CONTENT_VIEW,
                                                          TRAVEL_BOOKING,
                                                          SHARE,
                                                          INVITE,
                                                          LOGIN,
                                                          RE_ENGAGE,
                                                          UPDATE,
                                                          OPENED_FROM_PUSH_NOTIFICATION,
                                                          LOCATION_CHANGED,
                                                          LOCATION_COORDINATES,
                                                          ORDER_ID,
                                                          LEVEL,
                                                          SCORE,
                                                          SUCCESS,
                                                          PRICE,
                                                          CONTENT_TYPE,
                                                          CONTENT_ID,
                                                          CONTENT_LIST,
                                                          CURRENCY,
                                                          QUANTITY,
                                                          REGSITRATION_METHOD,
                                                          PAYMENT_INFO_AVAILIBLE,
                                                          MAX_RATING_VALUE,
                                                          RATING_VALUE,
                                                          SEARCH_STRING,
                                                          DATE_A,
                                                          DATE_B,
                                                          DESTINATION_A,
                                                          DESTINATION_B,
                                                          DESCRIPTION,
                                                          CLASS,
                                                          EVENT_START,
                                                          EVENT_END,
                                                          LATITUDE,
                                                          LONGTITUDE,
                                                          CUSTOMER_USER_ID,
                                                          VALIDATED,
                                                          REVENUE,
                                                          RECEIPT_ID,
                                                          PARAM_1,
                                                          PARAM_2,
                                                          PARAM_3,
                                                          PARAM_4,
                                                          PARAM_5,
                                                          PARAM_6,
                                                          PARAM_7,
                                                          PARAM_8,
                                                          PARAM_9,
                                                          PARAM_10};
};

} // namespace Orvane::Analytics
