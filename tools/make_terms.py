#!/usr/bin/env python3
"""Writes the game's translation tables, data/localization/terms/<code>.json, one a language.

Run from the repository root: python3 tools/make_terms.py. Texts are kept here, term by term
with every language side by side, so a missing translation shows in review; the number scale
names are made by each language's own rule.
"""
import json
import os

LANGUAGES = ["en", "ar", "ja", "ko", "zh_CN", "zh_TW", "de", "fr", "es", "ru"]

# term -> texts in the order of LANGUAGES.
TEXTS = {
    # Asked for by name in code.
    "SupplyBoxNotificationTitle": [
        "Supplies have landed!", "وصلت الإمدادات!", "補給物資が届いた！", "보급품이 도착했어요!", "补给已送达！", "補給已送達！",
        "Nachschub ist gelandet!", "Du ravitaillement est arrivé !", "¡Han llegado suministros!", "Припасы доставлены!"],
    "SupplyBoxNotificationMessage": [
        "A supply box is waiting for you on the platform.", "صندوق إمدادات بانتظارك على المنصة.",
        "プラットフォームで補給ボックスが待っています。", "플랫폼에서 보급 상자가 기다리고 있어요.", "平台上有一个补给箱在等你。",
        "平台上有一個補給箱在等你。", "Auf der Plattform wartet eine Nachschubkiste auf dich.",
        "Une caisse de ravitaillement t'attend sur la plateforme.", "Una caja de suministros te espera en la plataforma.",
        "На платформе тебя ждёт ящик с припасами."],
    "Tap": [
        "<sprite=0> Tap to play", "<sprite=0> اضغط للعب", "<sprite=0> タップしてプレイ", "<sprite=0> 탭하여 플레이", "<sprite=0> 点击开始",
        "<sprite=0> 點擊開始", "<sprite=0> Tippen zum Spielen", "<sprite=0> Touchez pour jouer", "<sprite=0> Toca para jugar",
        "<sprite=0> Нажми, чтобы играть"],
    "Click": [
        "Press OK to play", "اضغط موافق للعب", "OKを押してプレイ", "OK를 눌러 플레이", "按确定开始", "按確定開始",
        "Drücke OK zum Spielen", "Appuie sur OK pour jouer", "Pulsa OK para jugar", "Нажми OK, чтобы играть"],
    "Quor": ["Quor", "كوور", "クオール", "쿼르", "夸尔", "誇爾", "Quor", "Quor", "Quor", "Квор"],
    "DoubleCoinDescription": [
        "Collects {Bonus} times the coins", "يجمع العملات {Bonus} مرات", "コインを{Bonus}倍集める", "코인을 {Bonus}배 모아요",
        "收集{Bonus}倍金币", "收集{Bonus}倍金幣", "Sammelt {Bonus}-mal so viele Münzen", "Ramasse {Bonus} fois plus de pièces",
        "Recoge {Bonus} veces más monedas", "Собирает в {Bonus} раза больше монет"],
    "InstantArrivalDescription": [
        "Supplies arrive {Bonus} times faster", "تصل الإمدادات أسرع بـ {Bonus} مرات", "補給が{Bonus}倍速く届く",
        "보급품이 {Bonus}배 빨리 도착해요", "补给送达速度提高{Bonus}倍", "補給送達速度提高{Bonus}倍",
        "Nachschub kommt {Bonus}-mal schneller", "Le ravitaillement arrive {Bonus} fois plus vite",
        "Los suministros llegan {Bonus} veces más rápido", "Припасы прибывают в {Bonus} раза быстрее"],
    "YouGotCharacter": [
        "You got {Character}!", "حصلت على {Character}!", "{Character}をゲット！", "{Character}을(를) 얻었어요!", "你获得了{Character}！",
        "你獲得了{Character}！", "Du hast {Character}!", "Tu as obtenu {Character} !", "¡Has conseguido a {Character}!",
        "Ты получил: {Character}!"],
    "YouGotCharacterAgain": [
        "You got {Character} again!", "حصلت على {Character} مرة أخرى!", "また{Character}をゲット！", "{Character}을(를) 또 얻었어요!",
        "你又获得了{Character}！", "你又獲得了{Character}！", "Du hast {Character} schon wieder!", "Encore {Character} !",
        "¡Otra vez {Character}!", "Снова {Character}!"],
    "NOW": ["NOW", "الآن", "今すぐ", "지금", "现在", "現在", "JETZT", "MAINTENANT", "AHORA", "СЕЙЧАС"],
    "PlatformCount": [
        "{N} platforms!", "{N} منصة!", "{N}プラットフォーム！", "플랫폼 {N}개!", "{N}个平台！", "{N}個平台！", "{N} Plattformen!",
        "{N} plateformes !", "¡{N} plataformas!", "Платформ: {N}!"],
    "SkipOver": [
        "Skip-over!", "تخطٍّ!", "スキップ！", "건너뛰기!", "跳过！", "跳過！", "Übersprungen!", "Saut !", "¡Salto!", "Перескок!"],
    "ThankYou": [
        "Thank you!", "شكرًا لك!", "ありがとう！", "감사합니다!", "谢谢！", "謝謝！", "Danke!", "Merci !", "¡Gracias!", "Спасибо!"],
    "SelfieShareText": [
        "My lander on its way to the stars! #Quor", "مركبتي في طريقها إلى النجوم! #Quor", "星を目指す私の着陸船！ #Quor",
        "별을 향해 가는 내 착륙선! #Quor", "我的着陆器正飞向星空！#Quor", "我的著陸器正飛向星空！#Quor",
        "Meine Landefähre auf dem Weg zu den Sternen! #Quor", "Mon atterrisseur en route vers les étoiles ! #Quor",
        "¡Mi módulo rumbo a las estrellas! #Quor", "Мой посадочный модуль летит к звёздам! #Quor"],
    "Me": ["Me", "أنا", "自分", "나", "我", "我", "Ich", "Moi", "Yo", "Я"],
    "FacebookRequestTitle": [
        "Fly with me!", "طِر معي!", "一緒に飛ぼう！", "함께 날아요!", "和我一起飞！", "和我一起飛！", "Flieg mit mir!",
        "Vole avec moi !", "¡Vuela conmigo!", "Лети со мной!"],
    "FacebookRequestMessage": [
        "I reached platform {Platform}. Can you beat it?", "وصلت إلى المنصة {Platform}. هل تستطيع التفوق علي؟",
        "プラットフォーム{Platform}に到達！超えられる？", "플랫폼 {Platform}에 도달했어요. 이길 수 있나요?", "我到达了第{Platform}个平台，你能超过我吗？",
        "我到達了第{Platform}個平台，你能超過我嗎？", "Ich habe Plattform {Platform} erreicht. Schaffst du mehr?",
        "J'ai atteint la plateforme {Platform}. Tu peux faire mieux ?", "Llegué a la plataforma {Platform}. ¿Puedes superarlo?",
        "Я долетел до платформы {Platform}. Сможешь лучше?"],
}

# Texts the views show through their sources' LocalizedKey.
VIEW_TEXTS = {
    # The tutorials' hints.
    "TutorialHoldLeft": [
        "Hold the left side to fire the left thruster", "اضغط مطولًا على الجانب الأيسر لتشغيل المحرك الأيسر",
        "左側を長押しして左のスラスターを噴射", "왼쪽을 길게 눌러 왼쪽 추진기를 켜세요", "按住左侧，点燃左推进器", "按住左側，點燃左推進器",
        "Halte die linke Seite für die linke Düse", "Maintiens le côté gauche pour le propulseur gauche",
        "Mantén pulsado el lado izquierdo para el propulsor izquierdo", "Удерживай левую сторону — заработает левый двигатель"],
    "TutorialHoldRight": [
        "Hold the right side to fire the right thruster", "اضغط مطولًا على الجانب الأيمن لتشغيل المحرك الأيمن",
        "右側を長押しして右のスラスターを噴射", "오른쪽을 길게 눌러 오른쪽 추진기를 켜세요", "按住右侧，点燃右推进器", "按住右側，點燃右推進器",
        "Halte die rechte Seite für die rechte Düse", "Maintiens le côté droit pour le propulseur droit",
        "Mantén pulsado el lado derecho para el propulsor derecho", "Удерживай правую сторону — заработает правый двигатель"],
    "TutorialHoldBoth": [
        "Now press both sides together!", "الآن اضغط على الجانبين معًا!", "次は両側を同時に押そう！", "이제 양쪽을 동시에 누르세요!",
        "现在同时按住两侧！", "現在同時按住兩側！", "Jetzt beide Seiten zusammen drücken!", "Maintenant, appuie des deux côtés à la fois !",
        "¡Ahora pulsa los dos lados a la vez!", "Теперь нажми обе стороны сразу!"],
    "TutorialHoldLeftTV": [
        "Hold LEFT to fire the left thruster", "اضغط مطولًا على اليسار لتشغيل المحرك الأيسر", "左ボタンを長押しして左のスラスターを噴射",
        "왼쪽 버튼을 길게 눌러 왼쪽 추진기를 켜세요", "按住左键，点燃左推进器", "按住左鍵，點燃左推進器", "Halte LINKS für die linke Düse",
        "Maintiens GAUCHE pour le propulseur gauche", "Mantén IZQUIERDA para el propulsor izquierdo",
        "Удерживай ВЛЕВО — заработает левый двигатель"],
    "TutorialHoldRightTV": [
        "Hold RIGHT to fire the right thruster", "اضغط مطولًا على اليمين لتشغيل المحرك الأيمن", "右ボタンを長押しして右のスラスターを噴射",
        "오른쪽 버튼을 길게 눌러 오른쪽 추진기를 켜세요", "按住右键，点燃右推进器", "按住右鍵，點燃右推進器", "Halte RECHTS für die rechte Düse",
        "Maintiens DROITE pour le propulseur droit", "Mantén DERECHA para el propulsor derecho",
        "Удерживай ВПРАВО — заработает правый двигатель"],
    "TutorialHoldBothTV": [
        "Now press LEFT and RIGHT together!", "الآن اضغط اليسار واليمين معًا!", "次は左右のボタンを同時に押そう！",
        "이제 왼쪽과 오른쪽 버튼을 동시에 누르세요!", "现在同时按住左键和右键！", "現在同時按住左鍵和右鍵！",
        "Jetzt LINKS und RECHTS zusammen drücken!", "Maintenant, appuie sur GAUCHE et DROITE à la fois !",
        "¡Ahora pulsa IZQUIERDA y DERECHA a la vez!", "Теперь нажми ВЛЕВО и ВПРАВО сразу!"],
    "TutorialHold": ["HOLD", "اضغط", "長押し", "길게", "按住", "按住", "HALTEN", "MAINTIENS", "MANTÉN", "ДЕРЖИ"],
    "TutorialLanding": [
        "Come down slowly: brake with both thrusters before you touch the platform.",
        "انزل ببطء: استخدم المحركين معًا للفرملة قبل أن تلمس المنصة.", "ゆっくり降りよう：着地の前に両方のスラスターでブレーキ。",
        "천천히 내려오세요: 플랫폼에 닿기 전에 두 추진기로 감속하세요.", "慢慢下降：接触平台前用两个推进器减速。", "慢慢下降：接觸平台前用兩個推進器減速。",
        "Komm langsam runter: Bremse mit beiden Düsen, bevor du die Plattform berührst.",
        "Descends doucement : freine avec les deux propulseurs avant de toucher la plateforme.",
        "Baja despacio: frena con los dos propulsores antes de tocar la plataforma.",
        "Спускайся медленно: тормози обоими двигателями перед касанием платформы."],
    "TutorialFuel": [
        "Out of fuel! Land on a platform to fill the tank again.", "نفد الوقود! اهبط على منصة لتملأ الخزان من جديد.",
        "燃料切れ！プラットフォームに着陸すると満タンになるよ。", "연료가 떨어졌어요! 플랫폼에 착륙하면 다시 가득 차요.",
        "燃料耗尽！降落在平台上即可重新加满。", "燃料耗盡！降落在平台上即可重新加滿。",
        "Kein Treibstoff mehr! Lande auf einer Plattform, um aufzutanken.",
        "Plus de carburant ! Pose-toi sur une plateforme pour refaire le plein.",
        "¡Sin combustible! Aterriza en una plataforma para llenar el depósito.",
        "Топливо кончилось! Сядь на платформу, чтобы заправиться."],
    "TutorialSelfie": [
        "Land here and take a selfie!", "اهبط هنا والتقط صورة سيلفي!", "ここに着陸してセルフィーを撮ろう！", "여기에 착륙해서 셀카를 찍어요!",
        "在这里降落，拍张自拍！", "在這裡降落，拍張自拍！", "Lande hier und mach ein Selfie!", "Pose-toi ici et prends un selfie !",
        "¡Aterriza aquí y hazte un selfi!", "Сядь здесь и сделай селфи!"],
    "TutorialTicket": [
        "You can buy a supply ship! Tap your coins.", "يمكنك شراء سفينة إمدادات! اضغط على عملاتك.",
        "補給船が買えるよ！コインをタップしよう。", "보급선을 살 수 있어요! 코인을 탭하세요.", "你可以购买补给飞船了！点击你的金币。",
        "你可以購買補給飛船了！點擊你的金幣。", "Du kannst ein Versorgungsschiff kaufen! Tippe auf deine Münzen.",
        "Tu peux acheter un vaisseau de ravitaillement ! Touche tes pièces.",
        "¡Puedes comprar una nave de suministros! Toca tus monedas.",
        "Можно купить корабль с припасами! Нажми на монеты."],
    "TutorialTicketTV": [
        "You can buy a supply ship! Open the menu.", "يمكنك شراء سفينة إمدادات! افتح القائمة.", "補給船が買えるよ！メニューを開こう。",
        "보급선을 살 수 있어요! 메뉴를 여세요.", "你可以购买补给飞船了！打开菜单。", "你可以購買補給飛船了！打開選單。",
        "Du kannst ein Versorgungsschiff kaufen! Öffne das Menü.", "Tu peux acheter un vaisseau de ravitaillement ! Ouvre le menu.",
        "¡Puedes comprar una nave de suministros! Abre el menú.", "Можно купить корабль с припасами! Открой меню."],
    "ArriveHurry": [
        "Hurry! Your supplies are about to land.", "أسرع! إمداداتك على وشك الهبوط.", "急いで！補給物資がもうすぐ届くよ。",
        "서둘러요! 보급품이 곧 도착해요.", "快！你的补给马上就到。", "快！你的補給馬上就到。", "Beeil dich! Dein Nachschub landet gleich.",
        "Vite ! Ton ravitaillement va bientôt arriver.", "¡Date prisa! Tus suministros están a punto de llegar.",
        "Скорее! Припасы вот-вот прибудут."],
    # The tutorials' hints end here.
    "MenuLaunch": ["Launch", "انطلاق", "発射", "발사", "发射", "發射", "Start", "Décoller", "Despegar", "Старт"],
    "MenuTripTime": ["Trip time", "مدة الرحلة", "到着まで", "도착까지", "行程时间", "行程時間", "Flugzeit", "Durée du trajet",
                     "Tiempo de viaje", "Время в пути"],
    "MenuTicket": ["Ticket", "تذكرة", "チケット", "티켓", "票", "票", "Ticket", "Ticket", "Billete", "Билет"],
    "MenuCharacters": ["Characters {N}/{T}", "الشخصيات {N}/{T}", "キャラクター {N}/{T}", "캐릭터 {N}/{T}", "角色 {N}/{T}",
                       "角色 {N}/{T}", "Figuren {N}/{T}", "Personnages {N}/{T}", "Personajes {N}/{T}", "Персонажи {N}/{T}"],
    "MenuSelfies": ["Selfies", "صور السيلفي", "セルフィー", "셀카", "自拍", "自拍", "Selfies", "Selfies", "Selfis", "Селфи"],
    "MenuSound": ["Sound", "الصوت", "サウンド", "소리", "声音", "聲音", "Ton", "Son", "Sonido", "Звук"],
    "MenuNeedCoins": ["{C} coins for a ticket", "{C} عملة للتذكرة", "チケットまであと{C}コイン", "티켓까지 코인 {C}개",
                      "还差{C}金币换票", "還差{C}金幣換票", "{C} Münzen bis zum Ticket", "{C} pièces pour un ticket",
                      "{C} monedas para un billete", "{C} монет до билета"],
    "HudPlatform": ["Platform {P}", "المنصة {P}", "プラットフォーム {P}", "플랫폼 {P}", "平台 {P}", "平台 {P}", "Plattform {P}",
                    "Plateforme {P}", "Plataforma {P}", "Платформа {P}"],
    "HudBestCombo": ["Best combo {R}", "أفضل سلسلة {R}", "最高コンボ {R}", "최고 콤보 {R}", "最高连击 {R}", "最高連擊 {R}",
                     "Beste Serie {R}", "Meilleur combo {R}", "Mejor combo {R}", "Лучшее комбо {R}"],
    "HudCombo": ["Combo x{N}", "سلسلة x{N}", "コンボ x{N}", "콤보 x{N}", "连击 x{N}", "連擊 x{N}", "Serie x{N}", "Combo x{N}",
                 "Combo x{N}", "Комбо x{N}"],
    "HudFuel": ["Fuel", "الوقود", "燃料", "연료", "燃料", "燃料", "Treibstoff", "Carburant", "Combustible", "Топливо"],
    "MessageArrival": ["Supplies arrive at platform {Platform}", "تصل الإمدادات إلى المنصة {Platform}",
                       "補給はプラットフォーム{Platform}に届く", "보급품이 플랫폼 {Platform}에 도착해요", "补给将送达第{Platform}个平台",
                       "補給將送達第{Platform}個平台", "Nachschub kommt auf Plattform {Platform} an",
                       "Le ravitaillement arrive à la plateforme {Platform}", "Los suministros llegan a la plataforma {Platform}",
                       "Припасы прибудут на платформу {Platform}"],
    "MessageTimeLeft": ["{Timer} left", "متبقٍ {Timer}", "残り{Timer}", "{Timer} 남음", "剩余{Timer}", "剩餘{Timer}",
                        "Noch {Timer}", "Encore {Timer}", "Quedan {Timer}", "Осталось {Timer}"],
    "MessageTryCharacter": ["Try {Character} for one flight!", "جرّب {Character} في رحلة واحدة!", "{Character}で1回飛んでみよう！",
                            "{Character}(으)로 한 번 날아 보세요!", "试用{Character}飞一次！", "試用{Character}飛一次！",
                            "Flieg einmal mit {Character}!", "Essaie {Character} le temps d'un vol !",
                            "¡Prueba a {Character} durante un vuelo!", "Попробуй {Character} в одном полёте!"],
    "MessageRateUs": ["Enjoying Quor? Rate it!", "هل تستمتع بـ Quor؟ قيّمها!", "Quorは楽しい？評価してね！", "Quor가 재미있나요? 평가해 주세요!",
                      "喜欢Quor吗？给个评分吧！", "喜歡Quor嗎？給個評分吧！", "Gefällt dir Quor? Bewerte es!",
                      "Tu aimes Quor ? Donne une note !", "¿Te gusta Quor? ¡Valóralo!", "Нравится Quor? Оцени игру!"],
    "MessageRate": ["Rate", "قيّم", "評価する", "평가하기", "评分", "評分", "Bewerten", "Noter", "Valorar", "Оценить"],
    "MessageLater": ["Later", "لاحقًا", "あとで", "나중에", "以后再说", "以後再說", "Später", "Plus tard", "Más tarde", "Позже"],
    "MessageNewerSave": ["A newer saved game was found. Load it?", "وُجدت لعبة محفوظة أحدث. هل تريد تحميلها؟",
                         "新しいセーブデータがあります。読み込みますか？", "더 최근 저장 게임이 있어요. 불러올까요?", "发现更新的存档，要载入吗？",
                         "發現更新的存檔，要載入嗎？", "Es gibt einen neueren Spielstand. Laden?",
                         "Une sauvegarde plus récente existe. La charger ?", "Hay una partida guardada más reciente. ¿Cargarla?",
                         "Найдено более новое сохранение. Загрузить?"],
    "MessageYes": ["Yes", "نعم", "はい", "예", "是", "是", "Ja", "Oui", "Sí", "Да"],
    "MessageNo": ["No", "لا", "いいえ", "아니요", "否", "否", "Nein", "Non", "No", "Нет"],
    "TutorialThrust": ["Hold to fire the engine", "اضغط مطولًا لتشغيل المحرك", "長押しでエンジン噴射", "길게 눌러 엔진 분사",
                       "按住以点燃引擎", "按住以點燃引擎", "Halten, um zu zünden", "Maintiens pour allumer le moteur",
                       "Mantén pulsado para encender el motor", "Удерживай, чтобы включить двигатель"],
    "TutorialLand": ["Land gently on the platform", "اهبط بلطف على المنصة", "プラットフォームにそっと着陸", "플랫폼에 살짝 착륙하세요",
                     "轻轻降落在平台上", "輕輕降落在平台上", "Lande sanft auf der Plattform", "Pose-toi doucement sur la plateforme",
                     "Aterriza con suavidad en la plataforma", "Мягко сядь на платформу"],
    "TutorialFuel": ["Mind your fuel!", "انتبه للوقود!", "燃料に注意！", "연료를 조심하세요!", "注意燃料！", "注意燃料！",
                     "Achte auf den Treibstoff!", "Surveille ton carburant !", "¡Cuidado con el combustible!", "Следи за топливом!"],
    "TutorialSelfie": ["Take a selfie here!", "التقط صورة سيلفي هنا!", "ここでセルフィーを撮ろう！", "여기서 셀카를 찍어요!", "在这里自拍吧！",
                       "在這裡自拍吧！", "Mach hier ein Selfie!", "Prends un selfie ici !", "¡Hazte un selfi aquí!",
                       "Сделай здесь селфи!"],
    "TutorialTicket": ["Use a ticket to fly on", "استخدم تذكرة لمواصلة الطيران", "チケットを使って飛び続けよう", "티켓을 써서 계속 날아요",
                       "用一张票继续飞行", "用一張票繼續飛行", "Flieg mit einem Ticket weiter", "Utilise un ticket pour continuer",
                       "Usa un billete para seguir volando", "Используй билет, чтобы лететь дальше"],
    "CarouselLocked": ["Locked", "مقفل", "ロック中", "잠김", "未解锁", "未解鎖", "Gesperrt", "Verrouillé", "Bloqueado", "Закрыто"],
    "GalleryEmpty": ["No selfies yet", "لا توجد صور سيلفي بعد", "まだセルフィーがありません", "아직 셀카가 없어요", "还没有自拍", "還沒有自拍",
                     "Noch keine Selfies", "Pas encore de selfie", "Aún no hay selfis", "Пока нет селфи"],
    "FriendsRanking": ["Friends", "الأصدقاء", "フレンド", "친구", "好友", "好友", "Freunde", "Amis", "Amigos", "Друзья"],
    # The consent form of the privacy service's stand-in.
    "ConsentFormTitle": ["Your privacy", "خصوصيتك", "プライバシーについて", "개인정보 보호", "你的隐私", "你的隱私",
                         "Deine Privatsphäre", "Ta vie privée", "Tu privacidad", "Твоя конфиденциальность"],
    "ConsentFormText": [
        "Quor would like to use data from this device to see how the game is played and to show ads that suit you. You can change your choice later in the menu.",
        "يرغب Quor في استخدام بيانات من هذا الجهاز لمعرفة كيف تُلعب اللعبة ولعرض إعلانات تناسبك. يمكنك تغيير اختيارك لاحقًا من القائمة.",
        "Quorはゲームの遊ばれ方を知り、あなたに合った広告を表示するために、この端末のデータを使いたいと考えています。選択はあとでメニューから変更できます。",
        "Quor는 게임이 어떻게 플레이되는지 알고 맞춤 광고를 보여 주기 위해 이 기기의 데이터를 사용하고자 합니다. 선택은 나중에 메뉴에서 바꿀 수 있어요.",
        "Quor希望使用此设备上的数据来了解游戏的玩法，并向你展示合适的广告。你之后可以在菜单中更改选择。",
        "Quor希望使用此裝置上的資料來了解遊戲的玩法，並向你展示合適的廣告。你之後可以在選單中變更選擇。",
        "Quor möchte Daten dieses Geräts nutzen, um zu sehen, wie gespielt wird, und dir passende Werbung zu zeigen. Du kannst deine Wahl später im Menü ändern.",
        "Quor aimerait utiliser des données de cet appareil pour voir comment le jeu est joué et afficher des publicités qui te correspondent. Tu pourras changer ton choix plus tard dans le menu.",
        "Quor quiere usar datos de este dispositivo para ver cómo se juega y mostrarte anuncios adecuados. Puedes cambiar tu elección más tarde en el menú.",
        "Quor хотел бы использовать данные этого устройства, чтобы видеть, как играют в игру, и показывать подходящую тебе рекламу. Выбор можно изменить позже в меню."],
    "ConsentFormAgree": ["Consent", "أوافق", "同意する", "동의", "同意", "同意", "Zustimmen", "J'accepte", "Acepto", "Согласен"],
    "ConsentFormRefuse": ["Do not consent", "لا أوافق", "同意しない", "동의 안 함", "不同意", "不同意", "Ablehnen", "Je refuse",
                          "No acepto", "Не согласен"],
    "FacebookConnect": ["Connect", "اتصال", "接続", "연결", "连接", "連接", "Verbinden", "Se connecter", "Conectar", "Подключить"],
    # The selfie view and the gallery.
    "SelfieShare": ["Share", "مشاركة", "シェア", "공유", "分享", "分享", "Teilen", "Partager", "Compartir", "Поделиться"],
    "SelfieRetake": ["Retake", "إعادة التصوير", "撮り直す", "다시 찍기", "重拍", "重拍", "Neu aufnehmen", "Reprendre", "Repetir", "Переснять"],
    "SelfieReplay": ["Replay", "إعادة اللعب", "もう一度", "다시 하기", "重玩", "重玩", "Nochmal", "Rejouer", "Volver a jugar", "Повторить"],
    "SelfieBackTo": ["Back to {N}", "العودة إلى {N}", "{N} に戻る", "{N}(으)로 돌아가기", "返回 {N}", "返回 {N}", "Zurück zu {N}",
                     "Retour à {N}", "Volver a {N}", "Назад к {N}"],
    "GalleryPlatform": ["Platform {N}", "المنصة {N}", "プラットフォーム {N}", "플랫폼 {N}", "平台 {N}", "平台 {N}", "Plattform {N}",
                        "Plateforme {N}", "Plataforma {N}", "Платформа {N}"],
    "GallerySkipped": ["Skipped", "تم تخطيها", "スキップ", "건너뜀", "已跳过", "已跳過", "Verpasst", "Manquée", "Saltada", "Пропущено"],
    # The friends ranking and the Facebook prompt.
    "RankingFriendsPlaying": ["{N} friends playing", "{N} أصدقاء يلعبون", "{N}人のフレンドがプレイ中", "친구 {N}명이 플레이 중",
                              "{N}位好友在玩", "{N}位好友在玩", "{N} Freunde spielen", "{N} amis jouent", "{N} amigos juegan",
                              "Играют друзей: {N}"],
    "RankingPlatform": ["Platform {N}", "المنصة {N}", "プラットフォーム{N}", "플랫폼 {N}", "第{N}平台", "第{N}平台", "Plattform {N}",
                        "Plateforme {N}", "Plataforma {N}", "Платформа {N}"],
    "RankingBack": ["Back", "رجوع", "戻る", "뒤로", "返回", "返回", "Zurück", "Retour", "Volver", "Назад"],
    "RankingLogout": ["Log out", "تسجيل الخروج", "ログアウト", "로그아웃", "退出登录", "登出", "Abmelden", "Se déconnecter", "Cerrar sesión",
                      "Выйти"],
    "RankingInvite": ["Invite", "دعوة", "招待", "초대", "邀请", "邀請", "Einladen", "Inviter", "Invitar", "Пригласить"],
    "FacebookPromptText": ["Connect with Facebook and see how far your friends have flown!",
                           "اتصل بفيسبوك وشاهد إلى أي مدى طار أصدقاؤك!", "Facebookにつないで、フレンドがどこまで飛んだか見てみよう！",
                           "페이스북에 연결하고 친구들이 얼마나 멀리 날았는지 확인해요!", "连接Facebook，看看好友飞了多远！",
                           "連接Facebook，看看好友飛了多遠！", "Verbinde dich mit Facebook und sieh, wie weit deine Freunde geflogen sind!",
                           "Connecte-toi à Facebook et vois jusqu'où tes amis ont volé !",
                           "¡Conéctate con Facebook y mira hasta dónde han volado tus amigos!",
                           "Подключи Facebook и посмотри, как далеко улетели друзья!"],
    "FacebookPromptNever": ["Never", "أبدًا", "表示しない", "다시 보지 않기", "不再提示", "不再提示", "Nie", "Jamais", "Nunca", "Никогда"],
}

# The head-up display and the message views.
HUD_TEXTS = {
    "HudSupplies": ["Supplies", "إمدادات", "補給", "보급품", "补给", "補給", "Nachschub", "Ravitaillement", "Suministros", "Припасы"],
    "SupplyBoxTitle": ["Supply box!", "صندوق إمدادات!", "補給ボックス！", "보급 상자!", "补给箱！", "補給箱！", "Nachschubkiste!",
                       "Caisse de ravitaillement !", "¡Caja de suministros!", "Ящик с припасами!"],
    "SupplyBoxOpen": ["Open", "افتح", "開ける", "열기", "打开", "打開", "Öffnen", "Ouvrir", "Abrir", "Открыть"],
    "SupplyBoxCollect": ["Collect", "اجمع", "受け取る", "받기", "领取", "領取", "Einsammeln", "Récupérer", "Recoger", "Забрать"],
    "MessageNever": ["Never", "أبدًا", "今後表示しない", "다시 보지 않기", "不再提示", "不再提示", "Nie", "Jamais", "Nunca", "Никогда"],
    "MessageConnecting": ["Connecting…", "جارٍ الاتصال…", "接続中…", "연결 중…", "正在连接…", "正在連接…", "Verbinde …",
                          "Connexion…", "Conectando…", "Подключение…"],
    "MessageSaveFailed": ["Your progress can't be saved on this device. You can play on, but nothing will be kept.",
                          "لا يمكن حفظ تقدمك على هذا الجهاز. يمكنك مواصلة اللعب، لكن لن يُحفظ شيء.",
                          "この端末には進行状況を保存できません。プレイは続けられますが、何も記録されません。",
                          "이 기기에는 진행 상황을 저장할 수 없어요. 계속 플레이할 수 있지만 아무것도 저장되지 않아요.",
                          "无法在此设备上保存进度。你可以继续游戏，但不会保留任何记录。",
                          "無法在此裝置上儲存進度。你可以繼續遊戲，但不會保留任何紀錄。",
                          "Dein Fortschritt kann auf diesem Gerät nicht gespeichert werden. Du kannst weiterspielen, aber nichts bleibt erhalten.",
                          "Ta progression ne peut pas être sauvegardée sur cet appareil. Tu peux continuer, mais rien ne sera conservé.",
                          "Tu progreso no se puede guardar en este dispositivo. Puedes seguir jugando, pero no se guardará nada.",
                          "Прогресс нельзя сохранить на этом устройстве. Играть можно, но ничего не сохранится."],
    "MessageOk": ["OK", "حسنًا", "OK", "확인", "好", "好", "OK", "OK", "Aceptar", "ОК"],
}

# Texts of the platform menu and the exit prompt.
MENU_TEXTS = {
    "ExitQuestion": ["Leave the game?", "هل تريد مغادرة اللعبة؟", "ゲームを終了しますか？", "게임을 종료할까요?", "要退出游戏吗？",
                     "要離開遊戲嗎？", "Spiel verlassen?", "Quitter le jeu ?", "¿Salir del juego?", "Выйти из игры?"],
    "MenuToGo": ["to a ticket", "للتذكرة", "チケットまで", "코인 더 필요", "即可换票", "即可換票", "bis zum Ticket", "pour un ticket",
                 "para un billete", "до билета"],
    "MenuSelfiesCount": ["Selfies {N}/{T}", "صور السيلفي {N}/{T}", "セルフィー {N}/{T}", "셀카 {N}/{T}", "自拍 {N}/{T}", "自拍 {N}/{T}",
                         "Selfies {N}/{T}", "Selfies {N}/{T}", "Selfis {N}/{T}", "Селфи {N}/{T}"],
    "MenuBackTo": ["Back to {N}", "العودة إلى {N}", "{N}に戻る", "{N}(으)로 돌아가기", "返回第{N}个", "返回第{N}個", "Zurück zu {N}",
                   "Retour à {N}", "Volver a {N}", "Назад к {N}"],
    "MenuAchievements": ["Achievements {N}/{T}", "الإنجازات {N}/{T}", "実績 {N}/{T}", "업적 {N}/{T}", "成就 {N}/{T}", "成就 {N}/{T}",
                         "Erfolge {N}/{T}", "Succès {N}/{T}", "Logros {N}/{T}", "Достижения {N}/{T}"],
    "MenuPrivacy": ["Privacy", "الخصوصية", "プライバシー", "개인정보", "隐私", "隱私", "Datenschutz", "Confidentialité", "Privacidad",
                    "Конфиденциальность"],
    "MenuAccount": ["Account", "الحساب", "アカウント", "계정", "账号", "帳號", "Konto", "Compte", "Cuenta", "Аккаунт"],
}

# The ticket and character views.
CHARACTER_VIEW_TEXTS = {
    "RevealKeep": ["Keep", "احتفظ", "受け取る", "받기", "收下", "收下", "Behalten", "Garder", "Quedármelo", "Оставить"],
    "RevealSell": ["Sell for {C}", "بِع مقابل {C}", "{C}で売る", "{C}에 팔기", "以{C}卖出", "以{C}賣出", "Für {C} verkaufen",
                   "Vendre pour {C}", "Vender por {C}", "Продать за {C}"],
    "Play": ["Play", "العب", "プレイ", "플레이", "开始", "開始", "Spielen", "Jouer", "Jugar", "Играть"],
    "Back": ["Back", "رجوع", "戻る", "뒤로", "返回", "返回", "Zurück", "Retour", "Volver", "Назад"],
}


CHARACTERS = {
    "Max": ["Max", "ماكس", "マックス", "맥스", "马克斯", "馬克斯", "Max", "Max", "Max", "Макс"],
    "Borvo": ["Borvo", "بورفو", "ボルヴォ", "보르보", "博尔沃", "博爾沃", "Borvo", "Borvo", "Borvo", "Борво"],
    "Vantrel": ["Vantrel", "فانتريل", "ヴァントレル", "반트렐", "万特雷尔", "萬特雷爾", "Vantrel", "Vantrel", "Vantrel", "Вантрел"],
    "Orbeck": ["Orbeck", "أوربيك", "オーベック", "오르벡", "奥贝克", "奧貝克", "Orbeck", "Orbeck", "Orbeck", "Орбек"],
    "Mimo": ["Mimo", "ميمو", "ミモ", "미모", "米莫", "米莫", "Mimo", "Mimo", "Mimo", "Мимо"],
    "Fish": ["Fish", "سمكة", "フィッシュ", "피시", "小鱼", "小魚", "Fisch", "Poisson", "Pez", "Рыбка"],
    "FrankensteinBride": ["Frankenstein's Bride", "عروس فرانكنشتاين", "フランケンシュタインの花嫁", "프랑켄슈타인의 신부", "弗兰肯斯坦的新娘",
                          "弗蘭肯斯坦的新娘", "Frankensteins Braut", "La Fiancée de Frankenstein", "La novia de Frankenstein",
                          "Невеста Франкенштейна"],
    "Octopus": ["Octopus", "أخطبوط", "タコ", "문어", "章鱼", "章魚", "Krake", "Pieuvre", "Pulpo", "Осьминог"],
    "Glimo": ["Glimo", "غليمو", "グリモ", "글리모", "格里莫", "格里莫", "Glimo", "Glimo", "Glimo", "Глимо"],
    "DJ": ["DJ", "دي جي", "DJ", "DJ", "DJ", "DJ", "DJ", "DJ", "DJ", "Диджей"],
    "Pirrow": ["Pirrow", "بيرو", "ピロウ", "피로우", "皮罗", "皮羅", "Pirrow", "Pirrow", "Pirrow", "Пирроу"],
    "Pellu": ["Pellu", "بيلو", "ペル", "펠루", "佩卢", "佩盧", "Pellu", "Pellu", "Pellu", "Пеллу"],
    "Ulvane": ["Ulvane", "أولفان", "ウルヴェイン", "울베인", "乌尔万", "烏爾萬", "Ulvane", "Ulvane", "Ulvane", "Ульвейн"],
    "Hurdok": ["Hurdok", "هوردوك", "ハードック", "허독", "赫尔多克", "赫爾多克", "Hurdok", "Hurdok", "Hurdok", "Хурдок"],
    "Strax": ["Strax", "ستراكس", "ストラックス", "스트랙스", "斯特拉克斯", "斯特拉克斯", "Strax", "Strax", "Strax", "Стракс"],
    "Creature": ["Creature", "مخلوق", "クリーチャー", "크리처", "怪物", "怪物", "Kreatur", "Créature", "Criatura", "Существо"],
    "SailorQuor": ["Sailor Quor", "البحار كوور", "セーラー・クオール", "세일러 쿼르", "水手夸尔", "水手誇爾", "Matrose Quor",
                   "Quor le marin", "Marinero Quor", "Моряк Квор"],
    "Falcon9": ["Falcon 9", "فالكون 9", "ファルコン9", "팰컨 9", "猎鹰9号", "獵鷹9號", "Falcon 9", "Falcon 9", "Falcon 9", "Фалкон 9"],
    "Golden": ["Golden", "الذهبي", "ゴールデン", "골든", "黄金号", "黃金號", "Goldi", "Doré", "Dorado", "Золотой"],
}


def scale_names(lang):
    """Singular, plural and short name of each scale from a million (1e6) to a vigintillion (1e63)."""
    exponents = range(6, 64, 3)
    latin = ["m", "b", "tr", "quadr", "quint", "sext", "sept", "oct", "non", "dec", "undec", "duodec", "tredec",
             "quattuordec", "quindec", "sexdec", "septendec", "octodec", "novemdec", "vigint"]
    if lang == "en":
        short = ["M", "B", "T", "Qa", "Qi", "Sx", "Sp", "Oc", "No", "Dc", "Ud", "Dd", "Td", "Qad", "Qid", "Sxd", "Spd",
                 "Ocd", "Nod", "Vg"]
        return [(p + "illion", p + "illion", s) for p, s in zip(latin, short)]
    if lang == "ru":
        stems = ["милли", "милли", "трилли", "квадрилли", "квинтилли", "секстилли", "септилли", "октилли", "нонилли",
                 "децилли", "ундецилли", "дуодецилли", "тредецилли", "кваттуордецилли", "квиндецилли", "седецилли",
                 "септдецилли", "октодецилли", "новемдецилли", "вигинтилли"]
        short = ["млн", "млрд", "трлн"]
        out = []
        for i, stem in enumerate(stems):
            word = "миллиард" if i == 1 else stem + "он"
            out.append((word, word + "а", short[i] if i < 3 else word))
        return out
    if lang in ("de", "fr", "es"):
        # The long scale: each -illion a million times the last, an -illiard (or "mil") between.
        stems = {"de": ["Mi", "Bi", "Tri", "Quadri", "Quinti", "Sexti", "Septi", "Okti", "Noni", "Dezi"],
                 "fr": ["mi", "bi", "tri", "quadri", "quinti", "sexti", "septi", "octi", "noni", "déci"],
                 "es": ["mi", "bi", "tri", "cuatri", "quinti", "sexti", "septi", "octi", "noni", "deci"]}[lang]
        out = []
        for e in exponents:
            stem = stems[(e - 6) // 6]
            if lang == "de":
                one, many = (stem + "llion", stem + "llionen") if e % 6 == 0 else (stem + "lliarde", stem + "lliarden")
                short = {6: "Mio.", 9: "Mrd.", 12: "Bio."}.get(e, one)
            elif lang == "fr":
                one = stem + ("llion" if e % 6 == 0 else "lliard")
                many = one + "s"
                short = {6: "M", 9: "Md", 12: "Bn"}.get(e, one)
            else:
                if e % 6 == 0:
                    one, many = stem + "llón", stem + "llones"
                else:
                    one = many = "mil " + stem + "llones"
                short = {6: "M", 9: "mil M", 12: "B"}.get(e, one)
            out.append((one, many, short))
        return out
    if lang == "ar":
        words = ["مليون", "مليار", "تريليون", "كوادريليون", "كوينتيليون", "سكستيليون", "سبتيليون", "أوكتيليون", "نونيليون",
                 "ديسيليون", "أنديسيليون", "دوديسيليون", "تريديسيليون", "كواتورديسيليون", "كوينديسيليون", "سكسديسيليون",
                 "سبتنديسيليون", "أوكتوديسيليون", "نوفمديسيليون", "فيجينتيليون"]
        return [(w, w, w) for w in words]
    # East Asian numbers group by ten thousands.
    units = {"ja": ["", "万", "億", "兆", "京", "垓", "秭", "穣", "溝", "澗", "正", "載", "極", "恒河沙", "阿僧祇", "那由他"],
             "zh_CN": ["", "万", "亿", "兆", "京", "垓", "秭", "穰", "沟", "涧", "正", "载", "极", "恒河沙", "阿僧祇", "那由他"],
             "zh_TW": ["", "萬", "億", "兆", "京", "垓", "秭", "穰", "溝", "澗", "正", "載", "極", "恆河沙", "阿僧祇", "那由他"],
             "ko": ["", "만", "억", "조", "경", "해", "자", "양", "구", "간", "정", "재", "극", "항하사", "아승기", "나유타"]}[lang]
    tens = {"ko": ["", "십", "백", "천"]}.get(lang, ["", "十", "百", "千"])
    out = []
    for e in exponents:
        word = tens[e % 4] + units[e // 4]
        out.append((word, word, word))
    return out


SCALES = ["Million", "Billion", "Trillion", "Quadrillion", "Quintillion", "Sextillion", "Septillion", "Octillion",
          "Nonillion", "Decillion", "Undecillion", "Duodecillion", "Tredecillion", "Quattuordecillion", "Quindecillion",
          "Sexdecillion", "Septendecillion", "Octodecillion", "Novemdecillion", "Vigintillion"]


def table(index, lang):
    terms = {}
    for term, texts in list(TEXTS.items()) + list(VIEW_TEXTS.items()) + list(HUD_TEXTS.items()) + list(MENU_TEXTS.items()) + list(CHARACTER_VIEW_TEXTS.items()):
        terms[term] = texts[index]
    for name, texts in CHARACTERS.items():
        terms["Character" + name] = texts[index]
    for name, (one, many, short) in zip(SCALES, scale_names(lang)):
        terms["Scale" + name + "Singular"] = one
        terms["Scale" + name + "Plural"] = many
        terms["Scale" + name + "Short"] = short
    return terms


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "localization", "terms")
    os.makedirs(root, exist_ok=True)
    for index, lang in enumerate(LANGUAGES):
        for term, texts in list(TEXTS.items()) + list(VIEW_TEXTS.items()) + list(HUD_TEXTS.items()) + list(MENU_TEXTS.items()) + list(CHARACTER_VIEW_TEXTS.items()) + list(CHARACTERS.items()):
            if len(texts) != len(LANGUAGES):
                raise SystemExit(f"{term} has {len(texts)} texts for {len(LANGUAGES)} languages")
        with open(os.path.join(root, lang + ".json"), "w", encoding="utf-8") as f:
            json.dump(table(index, lang), f, ensure_ascii=False, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
