#pragma once
// The order form of the Windows printing tests: a German address with
// umlauts and "ß", payment by card, one product.
#include "order/PrtcartLogic.h"

inline TOrderForm GermanOrder()
{
    TOrderForm form;
    TOrderEntries& e = form.Entries;
    e.Name = "Jürgen Weiß";
    e.Street = "Hauptstraße 5";
    e.Zip = "10115";
    e.Town = "Berlin";
    e.Phone = "030 123456";
    e.Email = "juergen@example.org";
    e.CardNumber = "5500 0000 0000 0004";
    e.ValidThrough = "12/27";
    e.CardHolder = "Jürgen Weiß";
    form.Payment = TPayment::CreditCard;
    form.GoodsTotal = 59.95L;
    form.Date = {2024, 3, 5};
    form.Rows = {{1, "Fontkiste Profi-CD 5", 59.95L}};
    return form;
}
